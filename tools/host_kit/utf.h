#pragma once
// UTF-8 and UTF-16 as the host converts them. One rule for what does not
// convert: an unpaired surrogate or a malformed byte becomes U+FFFD.
#include <cstddef>
#include <string>

namespace host_kit {

std::string toUtf8(const char16_t* text, std::size_t length);
std::string toUtf8(const char16_t* zeroTerminated);  // empty for null
std::u16string toUtf16(const std::string& utf8);
// True when the bytes are well-formed UTF-8.
bool isUtf8(const std::string& bytes);

}  // namespace host_kit
