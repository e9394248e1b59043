#include "zlog/escape.h"

namespace zlog {
namespace {

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// What a backslash before it would start an escape with: the letters of the
// escapes, or a control character, itself written as an escape.
bool startsEscape(unsigned char byte) { return byte == 'n' || byte == 'r' || byte == 'x' || isControl(byte); }

}  // namespace

bool needsEscaping(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (isControl(byte)) return true;
    if (byte == '\\' && i + 1 < size && startsEscape(static_cast<unsigned char>(text[i + 1]))) return true;
  }
  return false;
}

std::string escaped(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      // A run of backslashes is doubled whole when an escape's letter or an
      // escape follows it, and kept as it is otherwise.
      std::size_t end = i;
      while (end < text.size() && text[end] == '\\') ++end;
      const bool before = end < text.size() && startsEscape(static_cast<unsigned char>(text[end]));
      out.append((end - i) * (before ? 2 : 1), '\\');
      i = end - 1;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (isControl(byte)) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zlog
