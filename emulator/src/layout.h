#pragma once
// Fitting UTF-8 text into lines of a fixed number of characters.
#include <string>
#include <vector>

namespace zemu {

size_t text_width(const std::string& text);  // characters, not bytes

// Breaks text into lines of at most width characters: at its own line
// breaks, then at the last space that fits, else inside a word. Control
// characters become spaces. An empty text gives one empty line.
std::vector<std::string> wrap(const std::string& text, size_t width);

// Left text and right text on one line, the right one flush right; when both
// do not fit, the left text wraps and the right one gets its own line.
std::vector<std::string> pair_lines(const std::string& left, const std::string& right, size_t width);

std::vector<std::string> centered_lines(const std::string& text, size_t width);

}  // namespace zemu
