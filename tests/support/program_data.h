#pragma once
// The test program's own program-data folder (ZELVAR_TEST_PROGRAMDATA), made
// the one the add-in sees. Configuration files from an earlier test are
// removed; the log file stays, as it may be open for the whole process.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

inline platform::WideString testProgramData() {
  platform::WideString root;
  EXPECT_TRUE(platform::getEnv(testfiles::wide("ZELVAR_TEST_PROGRAMDATA"), root) && !root.empty());
  std::filesystem::create_directories(testfiles::fsPath(root));
  platform::setProgramDataFolderOverride(root);
  const platform::WideString maker = testfiles::join(root, "Zelvar Engineering");
  std::error_code ignored;
  for (const char* sub : {"AddInZelvar", "library"})
    std::filesystem::remove(testfiles::fsPath(testfiles::join(testfiles::join(maker, sub), "config")), ignored);
  return root;
}
