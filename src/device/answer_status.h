#pragma once
// The status numbers of a device answer ("response", "extended") without
// building the answer's document: the binding needs only them from the
// answer of every task start, poll and enter/exit.
#include <cstdint>

namespace device {

// Reads a plain answer: one JSON object whose "response" and "extended",
// where present, are null, true, false or a whole number of at most nine
// digits, and whose strings hold no \u escapes and no control characters.
// True with both numbers (0 when
// absent or null) when the text is such an answer. False for any other text,
// valid or not; ZelvarResponse then reads it in full. So a true answer is
// always the one the full reader would give.
bool scanStatus(const char* text, std::int32_t& response, std::int32_t& extended);

}  // namespace device
