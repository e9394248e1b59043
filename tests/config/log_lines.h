#pragma once
// Reading a log file back as lines.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "test_files.h"

namespace testfiles {

// The file split at the platform's line ends; every line end must be one.
inline std::vector<std::string> logLines(const WideString& path) {
  const std::string data = readFile(path);
  const std::string end = platform::kLineEnd;
  std::vector<std::string> out;
  std::size_t start = 0, found;
  while ((found = data.find(end, start)) != std::string::npos) {
    out.push_back(data.substr(start, found - start));
    start = found + end.size();
  }
  EXPECT_EQ(start, data.size()) << "the file ends with a line end";
  for (const std::string& line : out) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  return out;
}

// Matches the whole line and returns the groups.
inline std::vector<std::string> match(const std::string& line, const std::string& pattern) {
  std::smatch m;
  std::vector<std::string> groups;
  if (std::regex_match(line, m, std::regex(pattern)))
    for (const auto& g : m) groups.push_back(g.str());
  EXPECT_FALSE(groups.empty()) << line << "\n  does not match " << pattern;
  return groups;
}

}  // namespace testfiles
