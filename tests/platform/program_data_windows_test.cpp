#include <gtest/gtest.h>

#include "platform/platform.h"

using platform::WideString;

TEST(ProgramData, NeedsComOnTheCallingThread) {
  EXPECT_EQ(platform::systemProgramDataFolder(), WideString()) << "no COM yet on this thread";
  WideString folder;
  {
    platform::ComScope com;
    folder = platform::systemProgramDataFolder();
  }
  ASSERT_GE(folder.size(), 3u);
  EXPECT_EQ(folder.substr(1, 2), L":\\");
  EXPECT_NE(folder.back(), L'\\');
  EXPECT_TRUE(platform::isDirectory(folder));
  EXPECT_EQ(platform::systemProgramDataFolder(), WideString()) << "COM released again";
}

TEST(Paths, AreWideWithBackslashes) {
  EXPECT_EQ(platform::kPathSeparator, L'\\');
  EXPECT_STREQ(platform::kLineEnd, "\r\n");
}
