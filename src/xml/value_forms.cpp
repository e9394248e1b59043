/*
 * Converts between values and the texts used in XML attributes, independently of the process
 * locale. Numbers share one to_chars helper, and version codes share one table lookup. Bit lists
 * are written strictly but read leniently: parseBitList cuts and trims the pieces, and addBit
 * judges each one, gathering the result in a single BitList.
 */
#include "xml/value_forms.h"

#include <cctype>
#include <charconv>

#include <tinyxml2.h>

namespace xml {

namespace {

struct FfdText {
  std::int32_t code;
  const char* text;
};

constexpr FfdText kRegisterFfd[] = {{1, "1.0"}, {2, "1.0.5"}, {3, "1.1"}};
// Codes 2 and 3 share a text, so the code cannot be recovered from it.
constexpr FfdText kDriveFfd[] = {{1, "1.0"}, {2, "1.1"}, {3, "1.1"}};

// N is deduced from the array, so tables of different lengths share one search.
template <std::size_t N>
const char* ffdText(const FfdText (&table)[N], std::int32_t code) {
  for (const FfdText& row : table)
    if (row.code == code) return row.text;
  return nullptr;
}

// The "C" locale's white space, whatever locale the process has.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One piece of a bit list, blanks already trimmed and not empty.
void addBit(const std::string& piece, BitList& list) {
  // Only a piece made up wholly of digits is well formed, so "+3" and "3a" clear the flag yet
  // still set bit 3.
  std::size_t digits = 0;
  while (digits < piece.size() && isDigit(piece[digits])) ++digits;
  if (digits != piece.size()) list.wellFormed = false;
  // The mask reads the piece as C's atoi would: a sign, then leading digits.
  std::size_t at = 0;
  const bool negative = piece[0] == '-';
  if (piece[0] == '-' || piece[0] == '+') ++at;
  unsigned value = 0;
  // Stops as soon as value passes 7, which keeps it at 79 or less however long the piece is, so it
  // cannot overflow.
  for (; at < piece.size() && isDigit(piece[at]) && value <= 7; ++at) value = value * 10 + (piece[at] - '0');
  // "-0" still sets bit 0, while "-3" and "12" set nothing.
  if (value <= 7 && !(negative && value > 0))
    list.mask = static_cast<std::uint8_t>(list.mask | (1u << value));
  else
    list.wellFormed = false;
}

}  // namespace

const char* boolText(bool value) { return value ? "true" : "false"; }

// std::to_chars is the "C" locale's printf without the locale: a real keeps
// its decimal point whatever locale the host's process has.
template <typename... Format>
std::string numberText(Format... format) {
  // The longest text is 24 characters, a negative real with 17 digits and a three-digit exponent,
  // so the conversion always fits and its error code needs no check.
  char text[40];
  const auto written = std::to_chars(text, text + sizeof text, format...);
  return std::string(text, written.ptr);
}

std::string signedText(std::int32_t value) { return numberText(value); }

std::string unsignedText(std::uint32_t value) { return numberText(value); }

std::string realText(double value) { return numberText(value, std::chars_format::general, 17); }

std::string formatBitList(std::uint32_t value) {
  std::string text;
  // Higher bits are dropped: 0x105 gives "0,2", the same as 5.
  for (int bit = 0; bit < 8; ++bit) {
    if (!(value & (1u << bit))) continue;
    if (!text.empty()) text += ',';
    text += static_cast<char>('0' + bit);
  }
  return text;
}

BitList parseBitList(const std::string& text) {
  BitList list;
  std::size_t start = 0;
  // Ends because the last piece sets start to size + 1. " 0, 2,,9" sets bits 0 and 2, skips the
  // empty piece, and 9 clears wellFormed.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::size_t first = start, last = end;
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    if (first < last) addBit(text.substr(first, last - first), list);
    start = end + 1;
  }
  return list;
}

const char* registerFfdText(std::int32_t code) { return ffdText(kRegisterFfd, code); }
const char* driveFfdText(std::int32_t code) { return ffdText(kDriveFfd, code); }

// Returns a copy, valid after the document is gone; a missing attribute and an empty one look the
// same.
std::string attributeText(const tinyxml2::XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

bool attributeBool(const tinyxml2::XMLElement& element, const char* name) {
  bool value = false;
  if (element.QueryBoolAttribute(name, &value) != tinyxml2::XML_SUCCESS) return false;
  return value;
}

}  // namespace xml
