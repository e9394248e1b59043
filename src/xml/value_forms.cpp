/*
 * Converts between C++ values and the text forms used in the XML documents: booleans, numbers, bit
 * lists, version texts, local times, Base64 and UTF-8. Numbers go through to_chars and from_chars,
 * which ignore the process locale. The number readers first trim and check the text, then convert
 * it, and they write their output only on success. The UTF-8 check and the XML character filter
 * share one decoder, so they agree on which byte sequences are well formed.
 */
#include "xml/value_forms.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include <tinyxml2.h>

#include "platform/local_time.h"

namespace xml {

namespace {

struct FfdText {
  std::int32_t code;
  const char* text;
};

// The two tables differ at code 2, so a code has to be looked up in the table of the device part
// it came from.
constexpr FfdText kRegisterFfd[] = {{1, "1.0"}, {2, "1.0.5"}, {3, "1.1"}};
constexpr FfdText kDriveFfd[] = {{1, "1.0"}, {2, "1.1"}, {3, "1.1"}};

template <std::size_t N>
const char* ffdText(const FfdText (&table)[N], std::int32_t code) {
  for (const FfdText& row : table)
    if (row.code == code) return row.text;
  // Null tells the caller that the code has no text.
  return nullptr;
}

// The "C" locale's white space, whatever locale the process has.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One piece of a bit list, blanks already trimmed and not empty.
void addBit(const std::string& piece, BitList& list) {
  std::size_t digits = 0;
  while (digits < piece.size() && isDigit(piece[digits])) ++digits;
  // Stricter than the mask below: "+3" and "3x" both set bit 3 but clear wellFormed.
  if (digits != piece.size()) list.wellFormed = false;
  // The mask reads the piece as C's atoi would: a sign, then leading digits.
  std::size_t at = 0;
  const bool negative = piece[0] == '-';
  if (piece[0] == '-' || piece[0] == '+') ++at;
  unsigned value = 0;
  // Stops as soon as the value passes 7, so a long number cannot overflow: "123" ends at 12 and is
  // refused, while "007" gives 7.
  for (; at < piece.size() && isDigit(piece[at]) && value <= 7; ++at) value = value * 10 + (piece[at] - '0');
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
  char text[40];
  // to_chars writes no terminating NUL, so the length comes from the returned pointer. The longest
  // text here, a real with 17 digits, sign, point and exponent, takes 24 characters.
  const auto written = std::to_chars(text, text + sizeof text, format...);
  return std::string(text, written.ptr);
}

std::string signedText(std::int32_t value) { return numberText(value); }

std::string unsignedText(std::uint32_t value) { return numberText(value); }

// 17 significant digits let a double be read back exactly; the price is that 0.1 is written as
// 0.10000000000000001.
std::string realText(double value) { return numberText(value, std::chars_format::general, 17); }

// Bits above 7 are dropped, and a value with none of the low eight bits gives an empty text.
std::string formatBitList(std::uint32_t value) {
  std::string text;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(value & (1u << bit))) continue;
    if (!text.empty()) text += ',';
    text += static_cast<char>('0' + bit);
  }
  return text;
}

// Empty pieces are skipped without clearing wellFormed: "0, 2," sets bits 0 and 2, a mask of 5.
BitList parseBitList(const std::string& text) {
  BitList list;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::size_t first = start, last = end;
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    if (first < last) addBit(text.substr(first, last - first), list);
    // After the last piece, end is the text's size, so start moves past it and the loop ends.
    start = end + 1;
  }
  return list;
}

const char* registerFfdText(std::int32_t code) { return ffdText(kRegisterFfd, code); }
const char* driveFfdText(std::int32_t code) { return ffdText(kDriveFfd, code); }

// An absent attribute and an empty one look the same to the caller.
std::string attributeText(const tinyxml2::XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

bool attributeBool(const tinyxml2::XMLElement& element, const char* name) {
  bool value = false;
  if (element.QueryBoolAttribute(name, &value) != tinyxml2::XML_SUCCESS) return false;
  return value;
}

namespace {

// The blanks allowed around a number: space, tab, CR, LF.
bool isNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the blanks around it, as [first, last).
bool trimmed(const char* text, const char*& first, const char*& last) {
  // A null text and one of blanks alone both return false, which the readers report as Absent.
  if (!text) return false;
  first = text;
  last = text + std::strlen(text);
  while (first < last && isNumberBlank(*first)) ++first;
  while (last > first && isNumberBlank(last[-1])) --last;
  return first < last;
}

const char* skipSign(const char* s, const char* end) {
  return s < end && (*s == '+' || *s == '-') ? s + 1 : s;
}

const char* skipDigits(const char* s, const char* end) {
  while (s < end && isDigit(*s)) ++s;
  return s;
}

// Whether [first, last) is sign, digits, at most one point, exponent.
bool isRealForm(const char* first, const char* last) {
  // Checked before from_chars because that would also accept "inf" and "nan". Digits are counted
  // on both sides of the point, so "5." and ".5" pass while "." does not.
  const char* s = skipSign(first, last);
  const char* whole = skipDigits(s, last);
  std::size_t digits = static_cast<std::size_t>(whole - s);
  s = whole;
  if (s < last && *s == '.') {
    const char* fraction = skipDigits(s + 1, last);
    digits += static_cast<std::size_t>(fraction - s - 1);
    s = fraction;
  }
  if (digits == 0) return false;
  if (s < last && (*s == 'e' || *s == 'E')) {
    const char* exponent = skipSign(s + 1, last);
    s = skipDigits(exponent, last);
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
    if (s == exponent) return false;
  }
  return s == last;
}

}  // namespace

// `out` changes only when Number is returned, so a default the caller put there survives Absent
// and Malformed.
NumberText readInteger(const char* text, std::int32_t& out) {
  const char* first = nullptr;
  const char* last = nullptr;
  if (!trimmed(text, first, last)) return NumberText::Absent;
  // from_chars takes a minus but no plus.
  if (*first == '+' && last - first > 1 && isDigit(first[1])) ++first;
  std::int32_t value = 0;
  const auto read = std::from_chars(first, last, value, 10);
  // The error code catches numbers out of range, such as 2147483648; the pointer catches
  // leftovers, as in "12a".
  if (read.ec != std::errc() || read.ptr != last) return NumberText::Malformed;
  out = value;
  return NumberText::Number;
}

NumberText readReal(const char* text, double& out) {
  const char* first = nullptr;
  const char* last = nullptr;
  if (!trimmed(text, first, last)) return NumberText::Absent;
  if (!isRealForm(first, last)) return NumberText::Malformed;
  // from_chars takes no plus. The form check has already ensured that a digit or a point follows
  // it.
  if (*first == '+') ++first;
  double value = 0.0;
  const auto read = std::from_chars(first, last, value, std::chars_format::general);
  if (read.ec != std::errc() || read.ptr != last) return NumberText::Malformed;
  out = value;
  return NumberText::Number;
}

const char kEmptyDateTime[] = "0001-01-01T00:00:00";

// The range is tested before the conversion, so toLocalTime sees only seconds from 0 to
// kLatestSeconds.
std::string formatDateTime(std::int64_t seconds) {
  std::tm t{};
  if (seconds < 0 || seconds > kLatestSeconds || !platform::toLocalTime(seconds, t))
    return kEmptyDateTime;
  const int year = t.tm_year + 1900;
  // Room for six ints of any width: 6 times 11 characters, 5 separators and the NUL make 72.
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// Returns 0 for failure, which is also the value of the epoch itself. All six fields are required;
// text after the seconds is not examined.
std::int64_t parseDateTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute,
                  &second) != 6)
    return 0;
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 2024-01 is stored as 124 and 0.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;  // the system decides whether daylight saving applies
  std::int64_t seconds = 0;
  if (!platform::fromLocalTime(t, seconds) || seconds < 0 || seconds > kLatestSeconds)
    return 0;
  return seconds;
}

namespace {

// Value of an alphabet character, or -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // '=' also ends here, so the decoder has to recognise padding before it treats -1 as an error.
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// `text` and `bytes` must be different strings, since `bytes` is cleared first. On failure it
// stays empty; an empty text succeeds with no bytes.
bool decodeBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text)
    if (!isSpace(c)) symbols += c;
  // Counted without the blanks, so line breaks are harmless but a text lacking its padding is
  // refused.
  if (symbols.size() % 4 != 0) return false;
  std::string out;
  out.reserve(symbols.size() / 4 * 3);
  for (std::size_t group = 0; group < symbols.size(); group += 4) {
    const bool last = group + 4 == symbols.size();
    std::uint32_t bits = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = symbols[group + i];
      int value = sextet(c);
      // Padding is accepted only as the third or fourth symbol of the last group, and counts as
      // zero bits.
      if (c == '=' && last && i >= 2) {
        ++padding;
        value = 0;
      } else if (value < 0 || padding > 0) {
        return false;  // not of the alphabet, or data after the padding
      }
      bits = bits << 6 | static_cast<std::uint32_t>(value);
    }
    // Four symbols make 24 bits, and each padding symbol drops one byte from the end. "QQ==" gives
    // 0x410000 with two paddings, so only 0x41, "A", is written.
    out += static_cast<char>(bits >> 16 & 0xFF);
    if (padding < 2) out += static_cast<char>(bits >> 8 & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  bytes = std::move(out);
  return true;
}

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Reads one well-formed UTF-8 sequence at `at` into `code` and moves past
// it; false (and `at` one byte on) for a byte that starts none.
bool nextCodePoint(const std::string& text, std::size_t& at, char32_t& code) {
  // char may be signed; without the cast, bytes from 0x80 up would compare as negative. `at` must
  // be inside the text.
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // The smallest code point that needs this length, used below to refuse overlong forms.
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    ++at;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, code = lead & 0x07;
  } else {
    ++at;
    return false;
  }
  if (text.size() - at < length) {
    ++at;
    return false;
  }
  // Each following byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9. On a mismatch only the
  // lead byte is passed, so the byte that broke the sequence is read again as a possible start.
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return false;
    }
    code = code << 6 | (next & 0x3F);
  }
  // Refuses what the lead byte ranges let through: E0 80 80 is overlong, F4 90 80 80 lies above
  // U+10FFFF, and ED A0 80 is the surrogate U+D800.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return false;
  }
  at += length;
  return true;
}

// Surrogates need no test here, because nextCodePoint has already refused them.
bool isXmlCharacter(char32_t code) {
  if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
  return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

bool isUtf8(const std::string& text) {
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();)
    if (!nextCodePoint(text, at, code)) return false;
  return true;
}

// Replacement follows the decoder's steps. A control character such as 0x01 or a whole U+FFFE
// becomes one U+FFFD, while a malformed sequence gives one for each byte refused: ED A0 80 becomes
// three. The result can therefore be longer than the text.
std::string xmlCharacters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (nextCodePoint(text, at, code) && isXmlCharacter(code))
      out.append(text, start, at - start);
    else
      out += kReplacement;
  }
  return out;
}

}  // namespace xml
