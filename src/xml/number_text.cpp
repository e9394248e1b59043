/*
 * Reads a whole text as a number with std::from_chars, which ignores the locale, so the decimal
 * mark is a point on any system. Both readers trim the blanks around the text first, answer Absent
 * when nothing is left, and write `out` only when they answer Number.
 */
#include "xml/number_text.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace xml {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks around it, as [first, last).
bool trimmed(const char* text, const char*& first, const char*& last) {
  if (!text) return false;
  first = text;
  last = text + std::strlen(text);
  while (first < last && isBlank(*first)) ++first;
  while (last > first && isBlank(last[-1])) --last;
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
  const char* s = skipSign(first, last);
  const char* whole = skipDigits(s, last);
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." does
  // not.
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
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (s == exponent) return false;
  }
  return s == last;
}

}  // namespace

NumberText readInteger(const char* text, std::int32_t& out) {
  const char* first = nullptr;
  const char* last = nullptr;
  if (!trimmed(text, first, last)) return NumberText::Absent;
  // from_chars takes a minus but no plus.
  if (*first == '+' && last - first > 1 && isDigit(first[1])) ++first;
  std::int32_t value = 0;
  const auto read = std::from_chars(first, last, value, 10);
  // Both tests are needed: "12x" reads as 12 but stops before the end, and "2147483648" is read to
  // its end but does not fit 32 bits.
  if (read.ec != std::errc() || read.ptr != last) return NumberText::Malformed;
  out = value;
  return NumberText::Number;
}

NumberText readReal(const char* text, double& out) {
  const char* first = nullptr;
  const char* last = nullptr;
  if (!trimmed(text, first, last)) return NumberText::Absent;
  // Checked first because from_chars would also take "inf" and "nan", which are not numbers here.
  if (!isRealForm(first, last)) return NumberText::Malformed;
  // from_chars takes no plus. The form check has allowed a single sign, so "+-5" never gets this
  // far.
  if (*first == '+') ++first;
  double value = 0.0;
  const auto read = std::from_chars(first, last, value, std::chars_format::general);
  if (read.ec != std::errc() || read.ptr != last) return NumberText::Malformed;
  out = value;
  return NumberText::Number;
}

}  // namespace xml
