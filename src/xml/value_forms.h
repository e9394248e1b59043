#pragma once
// Values in the host's documents and their forms: attribute texts, bit lists
// and FFD texts, numbers read from attributes, date-times, base64, and the
// characters XML can carry.
#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace xml {

// Texts of the attribute values in the host's documents.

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

// Numbers in the host's attribute texts, read whole and the same on every
// system: the process locale is never consulted or changed.

enum class NumberText {
  Absent,     // no text, or only blanks: the attribute counts as missing
  Number,     // the whole text is a number; `out` holds it
  Malformed,  // anything else; `out` is left as it was
};

// An optional sign and decimal digits, within 32 bits. Blanks (space, tab,
// CR, LF) around the number are allowed; "3a", "1.5", "0x10" are not.
NumberText readInteger(const char* text, std::int32_t& out);

// An optional sign, digits with at most one decimal point (at least one
// digit), an optional exponent ("e" or "E", a sign, digits); blanks around it
// allowed. A decimal comma, a blank inside ("1 500.00"), "inf", "nan",
// hexadecimal and a value beyond the range of a double are malformed.
NumberText readReal(const char* text, double& out);

// Date-times of the host's documents: "YYYY-MM-DDThh:mm:ss" in local time.

// The host's empty date, written for a time that has no local form here.
extern const char kEmptyDateTime[];

// The times every build's C run-time converts: from 1970-01-01T00:00:00 UTC to
// 3000-12-31T23:59:59 UTC. Outside them glibc would go on where Windows stops;
// keeping one range makes both builds give the same text.
constexpr std::int64_t kLatestSeconds = 32535215999;

// Seconds since 1970 to local "YYYY-MM-DDThh:mm:ss". A time outside the range
// above or one the system cannot convert gives kEmptyDateTime.
std::string formatDateTime(std::int64_t seconds);

// "YYYY-MM-DDThh:mm:ss" (fields of at most 4 and 2 digits, leading blanks
// allowed, anything after the seconds ignored) read as local time, with the C
// library's normalisation (month 13 is January of the next year). 0 unless all
// six fields are read and the result lies in the range above.
std::int64_t parseDateTime(const std::string& text);

// Base64 text (the standard alphabet) to the bytes it encodes.

// Decodes `text` into `bytes`. White space between the characters is
// skipped; the rest must be groups of four characters of the alphabet
// "A-Za-z0-9+/", the last group padded with "=" as needed. False for
// anything else, `bytes` then empty.
bool decodeBase64(const std::string& text, std::string& bytes);

// Characters of the texts that cross into and out of XML documents.

// Whether `text` is well-formed UTF-8: no stray or overlong sequences, no
// surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text);

// `text` as XML 1.0 can carry it: every character XML has no place for
// (U+0000 to U+001F but tab, LF and CR; U+FFFE; U+FFFF) and every byte that
// is not part of a well-formed UTF-8 sequence become U+FFFD.
std::string xmlCharacters(const std::string& text);

}  // namespace xml
