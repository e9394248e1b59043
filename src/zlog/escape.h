#pragma once
// A text made one line for a record, and back: carriage return, line feed
// and the other control characters as "\r", "\n" and "\xHH". A run of
// backslashes is doubled only where "n", "r", "x" or one of those escapes
// follows it, so that Windows paths (\\server\share, C:\dev) stay as they
// are; every other byte, UTF-8 included, stays as it is. The reader takes a
// run of backslashes before "n", "r" or "x" as half as many, an odd one
// ending in that escape, and any other run as it stands.
#include <string>

namespace zlog {

std::string escaped(const std::string& text);
// Whether escaped() would change the text.
bool needsEscaping(const char* text, std::size_t size);

}  // namespace zlog
