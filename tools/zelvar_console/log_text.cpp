/*
 * Undoes the log's one-line escaping in a single pass from left to right. A run of backslashes is
 * measured whole first, because its length and the character after it together decide whether it
 * is kept, halved, or halved and ended by an escape.
 */
#include "log_text.h"

namespace zc {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string unescapedLogText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == '\\') ++end;
    const std::size_t run = end - i;
    const char next = end < text.size() ? text[end] : '\0';
    const bool hexEscape = next == 'x' && end + 2 < text.size() && hexDigit(text[end + 1]) >= 0 &&
                           hexDigit(text[end + 2]) >= 0;
    if (next != 'n' && next != 'r' && next != 'x') {
      out.append(run, '\\');  // no escape follows: the text's own
      i = end - 1;
      continue;
    }
    // Three backslashes before "n" give one backslash and a line break; two give one backslash and
    // a plain "n".
    out.append(run / 2, '\\');
    i = end - 1;
    if (run % 2 == 0) continue;  // the letter is the text's own
    if (next == 'n') {
      out += '\n';
      ++i;
    } else if (next == 'r') {
      out += '\r';
      ++i;
    } else if (hexEscape) {
      out += static_cast<char>(hexDigit(text[end + 1]) * 16 + hexDigit(text[end + 2]));
      // Stops on the second digit; the loop's own step then passes it.
      i += 3;
    } else {
      out += '\\';
    }
  }
  return out;
}

}  // namespace zc
