/*
 * Converts text between UTF-16 and UTF-8 and tests bytes for well-formed UTF-8. append writes one
 * code point as one to four bytes; decode reads one back and serves both isUtf8 and toUtf16, so
 * the two agree on what counts as malformed. The conversions report no error, so a caller that
 * must tell good input from bad asks isUtf8 first.
 */
#include "host_kit/utf.h"

#include <cstdint>

namespace host_kit {

namespace {

void append(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the UTF-8 sequence starting at i and its code point; 0 when malformed.
std::size_t decode(const std::string& s, std::size_t i, std::uint32_t& c) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  std::size_t n;
  if (b < 0x80) { c = b; return 1; }
  // 0xC0 and 0xC1 could start only overlong forms of ASCII, so two-byte sequences begin at 0xC2.
  if (b >= 0xC2 && b < 0xE0) { c = b & 0x1F; n = 2; }
  else if (b >= 0xE0 && b < 0xF0) { c = b & 0x0F; n = 3; }
  else if (b >= 0xF0 && b < 0xF5) { c = b & 0x07; n = 4; }
  else return 0;
  // Refuses a sequence cut off by the end of the string and keeps the loop below inside it.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Indexed by sequence length: the smallest code point that needs that many bytes. E0 80 80
  // decodes to 0, below 0x800, and is refused as overlong.
  static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
  return n;
}

}  // namespace

std::string toUtf8(const char16_t* text, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint32_t c = text[i];
    // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the low half.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;  // an unpaired surrogate cannot be shown
    append(out, c);
  }
  return out;
}

std::string toUtf8(const char16_t* text) {
  if (!text) return std::string();
  std::size_t n = 0;
  while (text[n]) ++n;
  return toUtf8(text, n);
}

bool isUtf8(const std::string& bytes) {
  std::uint32_t c;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = decode(bytes, i, c);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::u16string toUtf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    std::uint32_t c;
    std::size_t n = decode(s, i, c);
    // Skips a single byte and tries again at the next one, so E2 82 at the end of the text gives
    // two replacement characters.
    if (!n) { c = 0xFFFD; n = 1; }
    i += n;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace host_kit
