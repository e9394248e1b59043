/*
 * Checks and repairs text one UTF-8 sequence at a time. Both public functions advance through
 * nextCodePoint, which always moves at least one byte, so their loops end on any input. isUtf8
 * stops at the first bad byte, while xmlCharacters replaces it and goes on.
 */
#include "xml/xml_chars.h"

#include <cstdint>

namespace xml {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Reads one well-formed UTF-8 sequence at `at` into `code` and moves past
// it; false (and `at` one byte on) for a byte that starts none.
bool nextCodePoint(const std::string& text, std::size_t& at, char32_t& code) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // The smallest code that needs this length; anything below it is an overlong form.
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
  // Also keeps the loop below from reading past the end; at is within the text, so the subtraction
  // cannot wrap.
  if (text.size() - at < length) {
    ++at;
    return false;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) {
      // Moving one byte only lets a good character after a broken sequence survive: E2 82 41 gives
      // two replacements, then "A".
      ++at;
      return false;
    }
    // E2 82 AC builds up 0x2, 0x82, 0x20AC.
    code = code << 6 | (next & 0x3F);
  }
  // Catches what the lead byte alone does not: E0 80 80 is overlong, and ED A0 80 is a surrogate.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return false;
  }
  at += length;
  return true;
}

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
