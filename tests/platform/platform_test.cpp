/*
 * Checks the platform layer through its public functions: environment variables, folders and
 * files, modules, sleeping, thread numbers, the program data folder and path comparison. Texts
 * start as UTF-8, with Cyrillic spelled as bytes, and pass through wide() before each call. The
 * ZELVAR_TEST_* macros supply the module, its symbol, the expected error number and the case rule,
 * so one set of expectations serves each platform. The program data tests change a setting that
 * outlasts a test, so they put it back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/utf.h"

using platform::WideString;

namespace {

WideString wide(const std::string& utf8) { return platform::utf8ToUtf16(utf8); }

// A fresh folder of this test program's own, below its working directory.
WideString scratchFolder(const std::string& name) {
  // Leftovers of an earlier run are removed and only the parent is created, so the returned folder
  // itself does not exist yet. The folder test depends on that to see its creation.
  const std::filesystem::path folder = std::filesystem::current_path() / "platform-scratch" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder.parent_path());
  return wide(folder.u8string()) ;
}

TEST(Environment, ReadsWritesAndTellsAbsentFromEmpty) {
  const WideString name = wide("ZELVAR_PLATFORM_TEST_VARIABLE");
  WideString value = wide("untouched");
  // A failed read must leave the output alone, which the recognisable starting text shows. The
  // variable has to be absent from the environment when the test starts.
  EXPECT_FALSE(platform::getEnv(name, value));
  EXPECT_EQ(value, wide("untouched"));

  const WideString text = wide("C:\\dev;\xD0\x9A\xD0\x9A\xD0\xA2");
  ASSERT_TRUE(platform::setEnv(name, text));
  ASSERT_TRUE(platform::getEnv(name, value));
  EXPECT_EQ(value, text);

  // An empty text must keep the variable present rather than remove it. value still holds the
  // earlier text here, so the empty result proves that the read wrote it.
  ASSERT_TRUE(platform::setEnv(name, WideString()));
  ASSERT_TRUE(platform::getEnv(name, value));
  EXPECT_EQ(value, WideString());
}

TEST(Environment, ReadsLongValues) {
  const WideString name = wide("ZELVAR_PLATFORM_TEST_LONG");
  // A value of 5000 characters shows a read that cuts the text at a smaller fixed buffer, for
  // example one of 4096.
  const WideString text(5000, static_cast<platform::WideChar>('x'));
  ASSERT_TRUE(platform::setEnv(name, text));
  WideString value;
  ASSERT_TRUE(platform::getEnv(name, value));
  EXPECT_EQ(value, text);
}

TEST(Folders, CreatesOneLevelAndTestsForFolders) {
  const WideString base = scratchFolder("folders");
  const WideString sep(1, platform::kPathSeparator);
  EXPECT_FALSE(platform::isDirectory(base));
  // base does not exist yet, so a folder below it must be refused instead of creating both levels.
  EXPECT_FALSE(platform::createDirectory(base + sep + wide("deeper") + sep))
      << "only the last level is created";
  ASSERT_TRUE(platform::createDirectory(base + sep));
  EXPECT_TRUE(platform::isDirectory(base));
  EXPECT_TRUE(platform::isDirectory(base + sep));
  // False does not mean that the folder is absent: an existing one gives false too, and
  // isDirectory tells the two apart.
  EXPECT_FALSE(platform::createDirectory(base)) << "already there";

  const WideString cyrillic = base + sep + wide("\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");
  ASSERT_TRUE(platform::createDirectory(cyrillic));
  EXPECT_TRUE(platform::isDirectory(cyrillic));

  const WideString file = cyrillic + sep + wide("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt");
  std::FILE* out = platform::openFile(file, "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("data", out);
  std::fclose(out);
  EXPECT_FALSE(platform::isDirectory(file)) << "a file is no folder";
  // The name is looked up through std::filesystem, so a wrong conversion inside openFile cannot
  // hide behind the same conversion in isDirectory.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(platform::utf16ToUtf8(file))))
      << "the file carries its Cyrillic name";
  EXPECT_EQ(platform::openFile(base + sep + wide("missing") + sep + wide("x"), "rb"), nullptr);
}

TEST(Modules, LoadsResolvesAndReportsFailures) {
  platform::ModuleHandle module = platform::loadModule(wide(ZELVAR_TEST_MODULE));
  ASSERT_NE(module, nullptr);
  EXPECT_NE(platform::findSymbol(module, ZELVAR_TEST_SYMBOL), nullptr);
  EXPECT_EQ(platform::findSymbol(module, "zelvar3_no_such_function"), nullptr);
  // The error number is read straight after the failing lookup, because a later platform call such
  // as freeModule may replace it.
  EXPECT_NE(platform::lastError(), 0u);
  platform::freeModule(module);

  // The suffix is joined to the folder's name without a separator, giving
  // "modules-missing-library", a path that nothing here creates.
  const WideString missing = scratchFolder("modules") + wide("-missing-library");
  EXPECT_EQ(platform::loadModule(missing), nullptr);
  EXPECT_EQ(platform::lastError(), static_cast<unsigned long>(ZELVAR_TEST_MISSING_ERROR));
  EXPECT_EQ(platform::loadModule(WideString()), nullptr);
  EXPECT_EQ(platform::findSymbol(nullptr, ZELVAR_TEST_SYMBOL), nullptr);
  // Freeing null must do nothing; the test passes this step simply by getting through it.
  platform::freeModule(nullptr);
}

TEST(Sleep, WaitsAtLeastTheTimeAsked) {
  const auto start = std::chrono::steady_clock::now();
  platform::sleepMs(120);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The count is cut to whole milliseconds, so 119.9 reads as 119; the bound of 115 leaves room
  // for that and for a timer that wakes slightly early.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 115);
}

// A poll's shortest wait must not last a whole timer tick (15.6 ms on
// Windows with Sleep): the high-resolution timer is there, and the median of
// eleven 5 ms waits stays well under a tick. A loaded machine can stretch one
// round, so the best median of up to five rounds counts; a tick-long sleep
// misses in every round.
TEST(Sleep, ShortWaitLastsWhatItAsks) {
  EXPECT_TRUE(platform::preciseSleepAvailable());
  double bestMedian = 1e9;
  for (int round = 0; round < 5 && bestMedian >= 12.0; ++round) {
    std::vector<double> waits;
    for (int i = 0; i < 11; ++i) {
      const auto start = std::chrono::steady_clock::now();
      platform::sleepUs(5000);
      waits.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      // The lower bound holds for every single wait, not for the median: waking early is an error
      // even in a round that is otherwise fast enough.
      EXPECT_GE(waits.back(), 4.9);
    }
    std::sort(waits.begin(), waits.end());
    // After sorting, index 5 is the middle of eleven, with five waits on each side, so up to five
    // stretched waits do not move it above the tick.
    bestMedian = std::min(bestMedian, waits[5]);
  }
  EXPECT_LT(bestMedian, 12.0);
}

// Log records tell threads apart by this number.
TEST(Threads, EachThreadKeepsANumberOfItsOwn) {
  const std::size_t main = platform::currentThreadId();
  EXPECT_NE(main, 0u);
  EXPECT_EQ(platform::currentThreadId(), main);
  std::size_t other = 0;
  std::size_t otherAgain = 0;
  std::thread thread([&] {
    other = platform::currentThreadId();
    otherAgain = platform::currentThreadId();
  });
  // The join has to come before the checks: it orders the thread's writes to other and otherAgain
  // ahead of the reads below.
  thread.join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, main);
  EXPECT_EQ(otherAgain, other);
}

TEST(ProgramData, OverrideReplacesTheSystemFolderWhileSet) {
  const WideString system = platform::systemProgramDataFolder();
  EXPECT_EQ(platform::programDataFolder(), system);
  platform::setProgramDataFolderOverride(wide("elsewhere"));
  EXPECT_EQ(platform::programDataFolder(), wide("elsewhere"));
  EXPECT_EQ(platform::systemProgramDataFolder(), system);
  // An empty override means no override, so the system folder comes back.
  platform::setProgramDataFolderOverride(WideString());
  EXPECT_EQ(platform::programDataFolder(), system);
}

TEST(ProgramData, UnknownWhileTheTestSaysSo) {
  platform::setProgramDataFolderOverride(wide("elsewhere"));
  // Unknown outranks the override but does not erase it: once lifted, "elsewhere" is returned
  // again.
  platform::setProgramDataFolderUnknown(true);
  EXPECT_EQ(platform::programDataFolder(), WideString());
  platform::setProgramDataFolderUnknown(false);
  EXPECT_EQ(platform::programDataFolder(), wide("elsewhere"));
  platform::setProgramDataFolderOverride(WideString());
}

TEST(Paths, SameTextByThePlatformsRules) {
  EXPECT_TRUE(platform::samePathText(wide("C:\\dev"), wide("C:\\dev")));
  EXPECT_TRUE(platform::samePathText(WideString(), WideString()));
  EXPECT_FALSE(platform::samePathText(wide("C:\\dev"), wide("C:\\dev2")));
  // Separators are compared as written, so a backslash and a slash differ even where case is
  // ignored.
  EXPECT_FALSE(platform::samePathText(wide("C:\\dev"), wide("C:/dev")));
  const bool ignoresCase = ZELVAR_TEST_PATHS_IGNORE_CASE;
  EXPECT_EQ(platform::samePathText(wide("C:\\Dev"), wide("c:\\DEV")), ignoresCase);
  // Cyrillic letters fold too.
  EXPECT_EQ(platform::samePathText(wide("\xD0\x9F\xD0\xB0\xD0\xBF"), wide("\xD0\xBF\xD0\x90\xD0\x9F")),
            ignoresCase);
}

}  // namespace
