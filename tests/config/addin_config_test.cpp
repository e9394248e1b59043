/*
 * Runs AddInConfig, readLibraryPath and readBoolean against real files below a program-data folder
 * made anew for each fixture test. Most tests put a config file in place, construct an
 * AddInConfig, which creates missing folders and reads the file, then change values and compare
 * the file's exact text after save(). The folder override is state shared by the whole program, so
 * the fixture sets the scene before a test and resets it afterwards. readBoolean needs no files
 * and is tested outside the fixture.
 */
#include <gtest/gtest.h>

#include "config/addin_config.h"
#include "support/test_files.h"

using config::AddInConfig;
using config::readBoolean;
using config::readLibraryPath;
using namespace testfiles;

namespace {

// SetUp stops at the maker folder, so the first construction still has the component folder to
// create. A test that needs an existing config file must create the component folder itself before
// writing.
class AddInConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = freshProgramData();
    maker = join(root, "Zelvar Engineering");
    component = join(maker, "AddInZelvar");
    configFile = join(component, "config");
    std::filesystem::create_directories(fsPath(maker));
  }
  // The override outlives the fixture object; left in place, it would send later tests in this
  // program to this test's folder.
  void TearDown() override { platform::setProgramDataFolderOverride(WideString()); }

  // As the component's constructor uses it.
  static void writeDefaultsWhenPathMissing(AddInConfig& config) {
    // The path alone decides: a file with a path but no enabled key counts as configured and is
    // not written.
    if (!config.getLogPath().empty()) return;
    config.setLogPath(config.defaultLogPath());
    config.setLogEnabled(true);
    config.save();
  }

  // Each path lies one level below the one before it; configFile is a file with no extension.
  WideString root, maker, component, configFile;
};

TEST_F(AddInConfigTest, FirstConstructionCreatesTheFolderAndWritesThreeDefaultLines) {
  AddInConfig config;
  EXPECT_EQ(config.folder(), component + platform::kPathSeparator);
  EXPECT_EQ(config.filePath(), configFile);
  EXPECT_TRUE(platform::isDirectory(component));
  // Construction has made the folder by now, but the file appears with the save() in the helper
  // below.
  EXPECT_FALSE(exists(configFile)) << "constructing reads only";
  EXPECT_EQ(config.getLogPath(), WideString());
  EXPECT_FALSE(config.isLogEnabled());

  const WideString logPath = join(component, "AddInZelvar.log");
  EXPECT_EQ(config.defaultLogPath(), logPath);
  writeDefaultsWhenPathMissing(config);
  EXPECT_EQ(readFile(configFile),
            lines({"[logs]", ("path = " + platform::utf16ToUtf8(logPath)).c_str(), "enabled = true"}));

  // A second object has nothing but the file to read from, so this proves the round trip.
  AddInConfig again;
  EXPECT_EQ(again.getLogPath(), logPath);
  EXPECT_TRUE(again.isLogEnabled());
}

TEST_F(AddInConfigTest, ProgramDataFolderWithTrailingSeparatorGetsNoSecondOne) {
  platform::setProgramDataFolderOverride(root + platform::kPathSeparator);
  AddInConfig config;
  EXPECT_EQ(config.folder(), component + platform::kPathSeparator);
}

TEST_F(AddInConfigTest, MissingMakerFolderIsCreatedWithTheComponentFolder) {
  // Takes away what SetUp made, leaving two levels to create instead of one.
  std::filesystem::remove_all(fsPath(maker));
  AddInConfig config;
  EXPECT_TRUE(platform::isDirectory(maker));
  EXPECT_TRUE(platform::isDirectory(component));
  writeDefaultsWhenPathMissing(config);
  EXPECT_EQ(readFile(configFile),
            lines({"[logs]", ("path = " + platform::utf16ToUtf8(config.defaultLogPath())).c_str(),
                   "enabled = true"}));
}

TEST_F(AddInConfigTest, MissingProgramDataFolderCreatesNothingAndKeepsDefaultsInMemory) {
  const WideString gone = join(root, "gone");
  platform::setProgramDataFolderOverride(gone);
  AddInConfig config;
  EXPECT_FALSE(exists(gone)) << "only levels below the program-data folder are created";
  EXPECT_EQ(config.getLogPath(), WideString());
  config.setLogPath(config.defaultLogPath());
  config.setLogEnabled(true);
  // The failure comes back as a return value, and the values set before it stay usable in the
  // object.
  EXPECT_FALSE(config.save());
  EXPECT_EQ(config.getLogPath(), config.defaultLogPath());
  EXPECT_TRUE(config.isLogEnabled());
}

TEST_F(AddInConfigTest, SectionsAndKeysIgnoreLetterCase) {
  std::filesystem::create_directories(fsPath(component));
  // Yes reads as true because its first letter is y in any case.
  writeFile(configFile, "[LOGS]\nPATH = /logs/x.csv\nEnabled = Yes\n");
  AddInConfig config;
  EXPECT_EQ(config.getLogPath(), wide("/logs/x.csv"));
  EXPECT_TRUE(config.isLogEnabled());

  config.setLogEnabled(false);
  config.setLogPath(wide("/logs/y.log"));
  ASSERT_TRUE(config.save());
  EXPECT_EQ(readFile(configFile), lines({"[LOGS]", "PATH = /logs/y.log", "Enabled = false"}))
      << "the keys found are replaced, not added a second time";
}

TEST_F(AddInConfigTest, PathWithoutEnabledReadsAsOffAndConstructionWritesNothing) {
  std::filesystem::create_directories(fsPath(component));
  // The missing spaces around the equals sign matter: save() writes "path = ", so even a rewrite
  // with the same values would change these bytes.
  const std::string original = "[logs]\npath=/logs/own.log\n";
  writeFile(configFile, original);
  AddInConfig config;
  writeDefaultsWhenPathMissing(config);
  EXPECT_EQ(config.getLogPath(), wide("/logs/own.log"));
  EXPECT_FALSE(config.isLogEnabled());
  EXPECT_EQ(readFile(configFile), original);
}

TEST_F(AddInConfigTest, RewriteKeepsOtherSectionsAndCommentsInOrder) {
  std::filesystem::create_directories(fsPath(component));
  // An empty path counts as no path, so the helper fills in the defaults and switches enabled from
  // off to true.
  writeFile(configFile,
            "[first]\n"
            "; the first key\n"
            "a=1\n"
            "\n"
            "; about the log\n"
            "[logs]\n"
            "path=\n"
            "; switch\n"
            "enabled=off\n"
            "[last]\n"
            "b  =  two words\n");
  AddInConfig config;
  EXPECT_FALSE(config.isLogEnabled());
  writeDefaultsWhenPathMissing(config);
  const std::string logLine = "path = " + platform::utf16ToUtf8(config.defaultLogPath());
  // The rewrite normalises spacing: "b  =  two words" becomes "b = two words", and a blank line is
  // put before each comment and section. The blank line already before "; about the log" is kept,
  // which gives two.
  EXPECT_EQ(readFile(configFile), lines({"[first]",
                                         "",
                                         "; the first key",
                                         "a = 1",
                                         "",
                                         "",
                                         "; about the log",
                                         "[logs]",
                                         logLine.c_str(),
                                         "",
                                         "; switch",
                                         "enabled = true",
                                         "",
                                         "",
                                         "[last]",
                                         "b = two words"}));
  EXPECT_TRUE(AddInConfig().isLogEnabled());
}

TEST_F(AddInConfigTest, LibraryPathIsReadUnchanged) {
  // The library's own config file sits in a sibling of the component folder.
  const WideString libraryFile = join(join(maker, "library"), "config");
  EXPECT_EQ(readLibraryPath(), WideString()) << "no file";

  std::filesystem::create_directories(fsPath(join(maker, "library")));
  writeFile(libraryFile, "[library]\nname = zelvar3\n");
  EXPECT_EQ(readLibraryPath(), WideString()) << "no key";

  writeFile(libraryFile, "[other]\npath = elsewhere\n");
  EXPECT_EQ(readLibraryPath(), WideString()) << "no section";

  // Backslashes come back as they are, with no escape handling, while section and key again match
  // in any letter case.
  writeFile(libraryFile, "; installed by the device library\n[Library]\nPath = D:\\dev\\zelvar3.dll\n");
  EXPECT_EQ(readLibraryPath(), wide("D:\\dev\\zelvar3.dll"));
  EXPECT_EQ(readFile(libraryFile),
            "; installed by the device library\n[Library]\nPath = D:\\dev\\zelvar3.dll\n")
      << "never written";
  EXPECT_FALSE(exists(component)) << "reading the library path creates no folder";
}

TEST(ReadBoolean, FollowsTheFirstLetters) {
  struct Case {
    const char* text;
    bool value;
  };
  // True needs a first letter y, t or 1, or the first two letters on. So "10" and "ONWARD" are
  // true, while "o" is too short and " 1" fails because leading spaces are not skipped.
  const Case cases[] = {
      {"On", true},   {"on", true},     {"oN", true},     {"ONWARD", true}, {"yes", true},
      {"Y", true},    {"1", true},      {"10", true},     {"true", true},   {"T", true},
      {"off", false}, {"no", false},    {"0", false},     {"", false},      {"o", false},
      {"false", false}, {"n", false},   {" 1", false},    {"2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(readBoolean(wide(c.text)), c.value) << '"' << c.text << '"';
}

}  // namespace
