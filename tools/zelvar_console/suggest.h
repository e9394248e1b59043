#pragma once
// "Did you mean": the names nearest to a mistyped one by edit distance,
// counted in characters with letter case ignored (Latin and Cyrillic).
#include <string>
#include <vector>

namespace zc {

// Edits (insert, delete, replace, swap two neighbours) between two UTF-8 texts.
size_t editDistance(const std::string& a, const std::string& b);
// The nearest names, at most three, when they are near enough to be a slip:
// at most two edits, or a quarter of the typed name's length when that is more.
std::vector<std::string> nearestNames(const std::string& typed, const std::vector<std::string>& names);

}  // namespace zc
