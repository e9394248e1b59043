#pragma once
// A text made one line for a record, and back: backslash, carriage return,
// line feed and the other control characters as "\\", "\r", "\n" and "\xHH".
// Everything else, UTF-8 included, stays as it is.
#include <string>

namespace zlog {

std::string escaped(const std::string& text);

}  // namespace zlog
