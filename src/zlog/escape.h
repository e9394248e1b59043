#pragma once
// A text made one line for a record, and back: carriage return, line feed
// and the other control characters as "\r", "\n" and "\xHH". A backslash is
// doubled only where it comes before one of those or before another
// backslash, "n", "r" or "x", so that a Windows path stays readable; every
// other byte, UTF-8 included, stays as it is. The reader turns "\\", "\r",
// "\n" and "\xHH" back and keeps any other backslash as it stands.
#include <string>

namespace zlog {

std::string escaped(const std::string& text);
// Whether escaped() would change the text.
bool needsEscaping(const char* text, std::size_t size);

}  // namespace zlog
