#include "xml/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace xml {

namespace {

// White space of the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* skipSpace(const char* s) {
  while (isSpace(*s)) ++s;
  return s;
}

// Reads an optional sign; true when it was a minus.
bool readSign(const char*& s) {
  if (*s != '+' && *s != '-') return false;
  return *s++ == '-';
}

// A number that from_chars found out of range: true when it is too large,
// false when it is too small. The significand (with its point) runs from
// `digits`; an exponent follows its letter. Hexadecimal digits count four
// binary places against a binary exponent.
bool isTooLarge(const char* digits, const char* end, bool hex) {
  const int width = hex ? 4 : 1;
  auto isSignificandDigit = [hex](char c) { return hex ? isHexDigit(c) : isDigit(c); };
  long long magnitude = 0;  // places of the leading digit above (below) the units
  bool seenPoint = false, seenSignificant = false;
  const char* s = digits;
  for (; s < end && (isSignificandDigit(*s) || *s == '.'); ++s) {
    if (*s == '.') {
      seenPoint = true;
    } else if (*s != '0' || seenSignificant) {
      seenSignificant = true;
      if (!seenPoint) magnitude += width;
    } else if (seenPoint) {
      magnitude -= width;
    }
  }
  long long exponent = 0;
  if (s < end && (*s == (hex ? 'p' : 'e') || *s == (hex ? 'P' : 'E'))) {
    ++s;
    const bool negative = readSign(s);
    for (; s < end && isDigit(*s); ++s)
      if (exponent < 1000000000) exponent = exponent * 10 + (*s - '0');
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

std::int32_t readInteger(const char* text) {
  if (!text) return 0;
  const char* s = skipSpace(text);
  const bool negative = readSign(s);
  long long value = 0;
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1;
  for (; isDigit(*s); ++s)
    if (value < kLimit) value = value * 10 + (*s - '0');
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

double readReal(const char* text) {
  if (!text) return 0.0;
  const char* s = skipSpace(text);
  const bool negative = readSign(s);
  // from_chars takes a minus of its own; a second sign is no number.
  if (*s == '+' || *s == '-') return 0.0;
  const char* end = s + std::strlen(s);
  const bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const char* digits = hex ? s + 2 : s;
  double value = 0.0;
  const auto read = std::from_chars(digits, end, value,
                                    hex ? std::chars_format::hex : std::chars_format::general);
  if (read.ec == std::errc::result_out_of_range) {
    value = isTooLarge(digits, read.ptr, hex)
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  } else if (read.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

}  // namespace xml
