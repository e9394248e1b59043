#pragma once
// Texts of the attribute values in the host's documents.
#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace xml {

const char* boolText(bool value);
std::string signedText(std::int32_t value);
std::string unsignedText(std::uint32_t value);
// "%.17g": 0.1 gives 0.10000000000000001, 100 gives 100.
std::string realText(double value);

// Set bit numbers of the low byte, from bit 0 up, joined by ",": 5 gives "0,2".
std::string formatBitList(std::uint32_t value);

struct BitList {
  std::uint8_t mask = 0;
  // False when a non-empty piece was not a whole number from 0 to 7.
  bool wellFormed = true;
};
// Pieces between commas, blanks around them trimmed, empty ones skipped; each
// well-formed piece sets its bit. A malformed piece sets what its leading
// digits name (none: bit 0) when that is 0 to 7, and clears wellFormed.
BitList parseBitList(const std::string& text);

// FFD version texts of the device's codes; null for a code without one.
const char* registerFfdText(std::int32_t code);
const char* driveFfdText(std::int32_t code);

// Reads of the input documents' attributes: the text or empty; the XML
// library's boolean (true/false or an integer, non-zero true), else false.
std::string attributeText(const tinyxml2::XMLElement& element, const char* name);
bool attributeBool(const tinyxml2::XMLElement& element, const char* name);

}  // namespace xml
