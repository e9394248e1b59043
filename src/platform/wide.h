#pragma once
// The 16-bit text unit the host and the operating system speak: wchar_t on
// Windows, char16_t elsewhere.
#include <string>

namespace platform {

#if defined(_WIN32)
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif
using WideString = std::basic_string<WideChar>;

}  // namespace platform

// A literal of WideChar text: WIDE_TEXT("logs").
#if defined(_WIN32)
#define WIDE_TEXT(text) L##text
#else
#define WIDE_TEXT(text) u##text
#endif
