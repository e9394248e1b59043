/*
 * Decodes base64 in two passes: white space is dropped first, then the symbols left are taken four
 * at a time into a 24-bit number that gives up to three bytes. The result is built aside and moved
 * to the caller only on success, so a failure part way leaves the output empty.
 */
#include "xml/base64.h"

#include <cstdint>
#include <utility>

namespace xml {

namespace {

// Value of an alphabet character, or -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool decodeBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text)
    if (!isSpace(c)) symbols += c;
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
      // Padding stands only in the last two places of the last group and counts as zero bits:
      // "TWE=" gives the two bytes "Ma", "TQ==" the one byte "M".
      if (c == '=' && last && i >= 2) {
        ++padding;
        value = 0;
      } else if (value < 0 || padding > 0) {
        return false;  // not of the alphabet, or data after the padding
      }
      bits = bits << 6 | static_cast<std::uint32_t>(value);
    }
    out += static_cast<char>(bits >> 16 & 0xFF);
    if (padding < 2) out += static_cast<char>(bits >> 8 & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  bytes = std::move(out);
  return true;
}

}  // namespace xml
