#pragma once
// Strict conversion between UTF-8 and UTF-16. Invalid input (an unpaired
// surrogate, a malformed or overlong UTF-8 sequence, a code point above
// U+10FFFF) is replaced by U+FFFD, one per maximal bad subsequence, and
// reported through *ok; the conversion itself never fails.
#include <cstddef>
#include <string>

#include "platform/wide.h"

namespace platform {

std::string utf16ToUtf8(const WideString& text, bool* ok = nullptr);
// The same of `size` characters at `text`, without a copy of them.
std::string utf16ToUtf8(const WideChar* text, std::size_t size, bool* ok = nullptr);
WideString utf8ToUtf16(const std::string& text, bool* ok = nullptr);
// Whether the bytes are well-formed UTF-8 by the rules above.
bool isUtf8(const std::string& text);

}  // namespace platform
