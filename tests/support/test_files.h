#pragma once
// Files of a test program's own: its program-data folder (from
// ZELVAR_TEST_PROGRAMDATA, a folder in the build tree) stands in for the
// machine's through the platform layer's override, and file contents are read
// and written as bytes through the platform's native paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/utf.h"

namespace testfiles {

using platform::WideString;

inline WideString wide(const std::string& utf8) { return platform::utf8ToUtf16(utf8); }

inline std::filesystem::path fsPath(const WideString& path) {
  return std::filesystem::u8path(platform::utf16ToUtf8(path));
}

inline WideString join(WideString folder, const std::string& name) {
  if (!folder.empty() && folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
  return folder + wide(name);
}

inline bool exists(const WideString& path) { return std::filesystem::exists(fsPath(path)); }

inline std::string readFile(const WideString& path) {
  std::string data;
  if (std::FILE* file = platform::openFile(path, "rb")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, got);
    std::fclose(file);
  }
  return data;
}

inline void writeFile(const WideString& path, const std::string& data) {
  std::FILE* file = platform::openFile(path, "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(data.data(), 1, data.size(), file);
  std::fclose(file);
}

// The test program's program-data folder, emptied, and made the one the
// add-in sees.
inline WideString freshProgramData() {
  WideString root;
  EXPECT_TRUE(platform::getEnv(wide("ZELVAR_TEST_PROGRAMDATA"), root) && !root.empty())
      << "ZELVAR_TEST_PROGRAMDATA must name a folder of this test";
  std::filesystem::remove_all(fsPath(root));
  std::filesystem::create_directories(fsPath(root));
  platform::setProgramDataFolderOverride(root);
  return root;
}

// Text with the platform's line end after each line.
inline std::string lines(std::initializer_list<const char*> list) {
  std::string out;
  for (const char* line : list) out += std::string(line) + platform::kLineEnd;
  return out;
}

}  // namespace testfiles
