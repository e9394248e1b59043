/*
 * Measures how far a typed name is from known ones and picks the closest. Both texts are first
 * turned into lower-case code points, so a Cyrillic letter counts as one edit although it takes
 * two bytes. editDistance() compares those code points, and nearestNames() runs it over the names
 * and keeps those tied at the smallest distance.
 */
#include "suggest.h"

#include <algorithm>
#include <cstdint>

namespace zc {

namespace {

// Code points of a UTF-8 text, folded to lower case; a byte that does not
// start a well-formed sequence stands for itself.
std::vector<uint32_t> folded(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size()) {
      // For Ж, bytes D0 96, 0x10 shifted by 6 is 0x400 and 0x16 makes it 0x416, which folds to
      // 0x436 below.
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      n = 2;
    } else if (c >= 0xE0 && c < 0xF0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      n = 3;
    }
    if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    else if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;  // А-Я
    else if (cp == 0x401) cp = 0x451;                 // Ё
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

size_t editDistance(const std::string& a, const std::string& b) {
  const std::vector<uint32_t> x = folded(a), y = folded(b);
  // Optimal string alignment: Levenshtein with transpositions of neighbours.
  std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
  // Against an empty text each character costs one edit.
  for (size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Makes "Opne" one edit from "Open", where replacing both letters would cost two.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[x.size()][y.size()];
}

std::vector<std::string> nearestNames(const std::string& typed, const std::vector<std::string>& names) {
  const size_t limit = std::max<size_t>(2, folded(typed).size() / 4);
  size_t best = limit + 1;
  std::vector<std::string> out;
  for (const auto& name : names) {
    const size_t d = editDistance(typed, name);
    if (d > best) continue;
    if (d < best) {
      best = d;
      // A nearer name throws out the farther ones collected so far.
      out.clear();
    }
    // Among ties the first three in the order of names stay, and a repeated name is listed once.
    if (std::find(out.begin(), out.end(), name) == out.end() && out.size() < 3) out.push_back(name);
  }
  return out;
}

}  // namespace zc
