/*
 * Makes a text fit on one line by escaping control bytes; bytes from 0x80 up pass unchanged.
 */
#include "zlog/escape.h"

namespace zlog {

std::string escaped(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // A signed char above 0x7F would be negative and pass the < 0x20 test.
    const unsigned char byte = static_cast<unsigned char>(c);
    // Doubled so that a backslash in the text cannot be mistaken for an escape.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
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
