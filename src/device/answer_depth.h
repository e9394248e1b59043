#pragma once
// How deep a device answer nests, read from its raw text before any parser,
// log line or copy walks it: those recurse once per level, and a few
// kilobytes of brackets would outgrow a thread's stack.
#include <cstddef>

namespace device {

// Deepest nesting of a device answer that is read at all; the answer object
// itself is level 1.
constexpr std::size_t kMaxAnswerDepth = 64;

// True when no object or array in the text lies deeper than the limit.
// Brackets inside JSON strings do not count. A text that is no JSON may pass;
// the parser refuses it then.
bool nestsWithin(const char* text, std::size_t limit);

}  // namespace device
