/*
 * Converts between UTF-16 and UTF-8 and tests whether bytes are well-formed UTF-8. Both converters
 * carry on past bad input, putting U+FFFD in its place, and report it only through the optional ok
 * flag, so a caller that needs an exact result must look at the flag. Decoder and test share one
 * table of lead bytes and so accept the same sequences.
 */
#include "platform/utf.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Six bits go into each continuation byte, the rest into the lead: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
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

void appendUtf16(WideString& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<WideChar>(c);
  } else {
    // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give DE00.
    c -= 0x10000;
    out += static_cast<WideChar>(0xD800 + (c >> 10));
    out += static_cast<WideChar>(0xDC00 + (c & 0x3FF));
  }
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Shape of a well-formed UTF-8 sequence by its lead byte: total length and the
// range its second byte must lie in (which excludes overlongs, surrogates and
// code points above U+10FFFF).
struct LeadByte {
  unsigned char first, last;
  int length;
  unsigned char secondMin, secondMax;
};

// Lead bytes in no row cannot start a sequence: the continuation bytes 80 to BF, C0 and C1
// (overlong forms only), and F5 upwards.
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

const LeadByte* findLead(unsigned char b) {
  for (const LeadByte& lead : kLeadBytes)
    if (b >= lead.first && b <= lead.last) return &lead;
  return nullptr;
}

}  // namespace

std::string utf16ToUtf8(const WideChar* text, std::size_t size, bool* ok) {
  // The exact length first: a large text is then held once, never in a
  // buffer grown to twice what it needs.
  std::size_t bytes = 0;
  // Takes the same branches as the encoding pass below; a mismatch would cost a reallocation or
  // spare memory, not a wrong result.
  for (std::size_t i = 0; i < size; ++i) {
    const char32_t c = static_cast<std::uint16_t>(text[i]);
    if (c < 0x80) bytes += 1;
    else if (c < 0x800) bytes += 2;
    else if (isHighSurrogate(c) && i + 1 < size && isLowSurrogate(static_cast<std::uint16_t>(text[i + 1]))) {
      bytes += 4;
      ++i;
    } else bytes += 3;  // U+FFFD in place of an unpaired surrogate too
  }
  bool valid = true;
  std::string out;
  out.reserve(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    char32_t c = static_cast<std::uint16_t>(text[i]);
    if (c < 0x80) {
      // Packages are mostly ASCII: a run of it goes in one append.
      std::size_t end = i + 1;
      while (end < size && static_cast<std::uint16_t>(text[end]) < 0x80) ++end;
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      for (std::size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char>(text[k]);
      // Left on the last unit of the run, as the loop's own ++i steps past it.
      i = end - 1;
      continue;
    }
    if (isHighSurrogate(c) && i + 1 < size && isLowSurrogate(static_cast<std::uint16_t>(text[i + 1]))) {
      char32_t low = static_cast<std::uint16_t>(text[++i]);
      // The reverse of appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      valid = false;
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
  if (ok) *ok = valid;
  return out;
}

std::string utf16ToUtf8(const WideString& text, bool* ok) {
  return utf16ToUtf8(text.data(), text.size(), ok);
}

WideString utf8ToUtf16(const std::string& text, bool* ok) {
  bool valid = true;
  WideString out;
  // Enough for any input: sequences of one to three bytes give one unit, four bytes give two, and
  // each replacement stands for at least one byte.
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<WideChar>(b);
      ++i;
      continue;
    }
    const LeadByte* lead = findLead(b);
    if (!lead) {
      valid = false;
      appendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    // Strips the length marker from the lead byte: for length 3 the mask is 0x0F, so E2 leaves 2.
    char32_t c = b & (0xFF >> (lead->length + 1));
    std::size_t used = 1;
    bool complete = true;
    for (int k = 1; k < lead->length; ++k) {
      if (i + used >= n) {
        complete = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + used]);
      const bool fits = k == 1 ? (next >= lead->secondMin && next <= lead->secondMax)
                               : isContinuation(next);
      if (!fits) {
        complete = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
      ++used;
    }
    // The byte that did not fit is not counted in used, so it is read again as a new start: E2 82
    // 41 gives one U+FFFD and then "A".
    i += used;
    if (!complete) {
      valid = false;
      c = kReplacement;
    }
    appendUtf16(out, c);
  }
  if (ok) *ok = valid;
  return out;
}

bool isUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const LeadByte* lead = findLead(bytes[i]);
    // With the whole length checked here, the reads of the following bytes stay inside the text.
    if (!lead || i + lead->length > size) return false;
    if (bytes[i + 1] < lead->secondMin || bytes[i + 1] > lead->secondMax) return false;
    for (int k = 2; k < lead->length; ++k)
      if (!isContinuation(bytes[i + k])) return false;
    i += lead->length;
  }
  return true;
}

}  // namespace platform
