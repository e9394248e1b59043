/*
 * Checks what the component does to the process and the disk at its start. extendSearchPath reads
 * the library configuration and puts the library's directory at the front of PATH, and
 * constructing a component writes its default log settings. Both fixtures begin with
 * testProgramData(), which gives the root folder; installLibrary must write its file before the
 * tested call, which reads it. PATH and the switch for an unknown program data folder belong to
 * the whole process, so they are set back after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "addin/addin_zelvar.h"
#include "addin/lifetime.h"
#include "addin/method_table.h"
#include "support/test_files.h"
#include "support/program_data.h"
#include "support/test_memory.h"
#include "support/variants.h"

using platform::WideString;

namespace {

// Both configurations lie below this folder: the library's in library/config and the component's
// own in AddInZelvar/config.
WideString makerFolder(const WideString& root) { return testfiles::join(root, "Zelvar Engineering"); }

// Installs a library configuration naming the given path.
void installLibrary(const WideString& root, const std::string& path) {
  // The folder must exist before the file is written. One that is already there is no error, so a
  // test can call this again with another path.
  std::filesystem::create_directories(testfiles::fsPath(testfiles::join(makerFolder(root), "library")));
  testfiles::writeFile(testfiles::join(testfiles::join(makerFolder(root), "library"), "config"),
                       "[library]\npath = " + path + "\n");
}

// A "PATH" value written with ';', in the platform's own list separator.
std::string list(std::string text) {
  // Where the separator is ':', "/opt/zelvar;/usr/bin" becomes "/opt/zelvar:/usr/bin"; where it is
  // ';' the text stays as it is.
  for (char& c : text)
    if (c == ';') c = static_cast<char>(platform::kListSeparator);
  return text;
}

class SearchPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testProgramData();
    // A fatal failure here makes gtest skip the test body, so no test changes PATH unless its old
    // value was read.
    ASSERT_TRUE(platform::getEnv(wide("PATH"), saved));
  }
  void TearDown() override { platform::setEnv(wide("PATH"), saved); }
  std::string path() {
    WideString p;
    platform::getEnv(wide("PATH"), p);
    return platform::utf16ToUtf8(p);
  }
  WideString root, saved;
};

}  // namespace

TEST_F(SearchPathTest, PrependsTheLibraryDirectoryOnce) {
  struct Case { std::string library; std::string front; bool windowsOnly; };
  // The directory is the text before the last separator, and separators inside it stay as written:
  // "C:\dev/sub\zelvar3.dll" gives "C:\dev/sub". For a library directly under "/" the slash itself
  // is kept, since cutting it off would leave an empty element.
  const Case cases[] = {
      {"/opt/zelvar/libzelvar3.so", "/opt/zelvar;", false},
      {"/opt/zelvar\\sub/libzelvar3.so", "/opt/zelvar\\sub;", false},
      {"/libzelvar3.so", "/;", false},
      {"D:\\dev\\zelvar3.dll", "D:\\dev;", true},
      {"C:/dev/zelvar3.dll", "C:/dev;", true},
      {"C:\\dev/sub\\zelvar3.dll", "C:\\dev/sub;", true},
      // A drive root keeps its separator: "C:" is the current folder of drive C.
      {"C:\\zelvar3.dll", "C:\\;", true},
      {"C:/zelvar3.dll", "C:/;", true},
      {"\\\\server\\share\\zelvar3.dll", "\\\\server\\share;", true},
  };
  for (const Case& c : cases) {
    // Drive letters carry the list separator of other systems.
    if (c.windowsOnly && !ZELVAR_TEST_WINDOWS_PATHS) continue;
    // PATH starts afresh for each case; otherwise the directory added by the case before would
    // still be in it and the exact comparison would fail.
    platform::setEnv(wide("PATH"), wide("C:\\Windows"));
    installLibrary(root, c.library);
    addin::extendSearchPath();
    EXPECT_EQ(path(), list(c.front + "C:\\Windows")) << c.library;
    addin::extendSearchPath();  // already first: nothing more
    EXPECT_EQ(path(), list(c.front + "C:\\Windows")) << c.library;
  }
}

TEST_F(SearchPathTest, NoDirectoryAddsNothing) {
  platform::setEnv(wide("PATH"), wide("C:\\Windows"));
  addin::extendSearchPath();  // no library configuration at all
  EXPECT_EQ(path(), "C:\\Windows");
  // No separator: no directory, and no empty or file-named element either.
  for (const char* library : {"", "zelvar3.dll", "libzelvar3.so"}) {
    installLibrary(root, library);
    addin::extendSearchPath();
    EXPECT_EQ(path(), "C:\\Windows") << library;
  }
}

TEST_F(SearchPathTest, AlreadyFirstInOtherLetterCase) {
  installLibrary(root, "/Opt/Zelvar/zelvar3.dll");
  // The folder is already first, but in other letter case. The second element shows that the rest
  // of the list is kept.
  platform::setEnv(wide("PATH"), wide(list("/opt/ZELVAR;/usr/bin")));
  addin::extendSearchPath();
  // Windows paths ignore letter case; elsewhere they are different folders.
  EXPECT_EQ(path(), list(ZELVAR_TEST_WINDOWS_PATHS ? "/opt/ZELVAR;/usr/bin"
                                                   : "/Opt/Zelvar;/opt/ZELVAR;/usr/bin"));
}

TEST_F(SearchPathTest, UnknownProgramDataAddsNothing) {
  platform::setEnv(wide("PATH"), wide("C:\\Windows"));
  installLibrary(root, "D:\\dev\\zelvar3.dll");
  // The configuration file exists, but without a known program data folder it cannot be located,
  // so PATH must stay as set. The switch is turned off right after the call, so that later tests
  // find the folder again.
  platform::setProgramDataFolderUnknown(true);
  addin::extendSearchPath();
  platform::setProgramDataFolderUnknown(false);
  EXPECT_EQ(path(), "C:\\Windows");
}

class LifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override { root = testProgramData(); }
  WideString componentFolder() { return testfiles::join(makerFolder(root), "AddInZelvar"); }
  // The memory manager lives only as long as this helper, so the document is returned as a string
  // of its own and not as the host's pointer.
  std::string description(AddInZelvar& c) {
    TestMemory memory;
    c.setMemManager(&memory);
    tVariant p[1] = {emptyValue()};
    tVariant r = emptyValue();
    EXPECT_TRUE(c.CallAsFunc(addin::kGetDescription, &r, p, 1));
    return textOf(p[0]);
  }
  WideString root;
};

TEST_F(LifetimeTest, FirstConstructionWritesTheDefaults) {
  // Only the maker's folder is made here; the component has to create its own folder inside it.
  std::filesystem::create_directories(testfiles::fsPath(makerFolder(root)));
  AddInZelvar component;
  const WideString logPath = testfiles::join(componentFolder(), "AddInZelvar.log");
  const std::string expected = testfiles::lines(
      {"[logs]", ("path = " + platform::utf16ToUtf8(logPath)).c_str(), "enabled = true"});
  // The whole file is compared, so the order of the lines and the spaces around '=' count too.
  EXPECT_EQ(testfiles::readFile(testfiles::join(componentFolder(), "config")), expected);
  const std::string d = description(component);
  // The constructing component already works with the defaults it wrote: its description names the
  // same log path as the file.
  EXPECT_NE(d.find("LogIsEnabled=\"true\" LogPath=\"" + platform::utf16ToUtf8(logPath) + "\""),
            std::string::npos)
      << d;
}

TEST_F(LifetimeTest, InitWithoutLibraryKeepsTheVersionEmpty) {
  // The configuration names a file that does not exist. Init still answers true, and the failed
  // load shows only in the description; a null connection is what makes Init answer false.
  installLibrary(root, platform::utf16ToUtf8(testfiles::join(root, "missing.dll")));
  AddInZelvar component;
  int connection = 0;
  EXPECT_TRUE(component.Init(&connection));
  EXPECT_FALSE(component.Init(nullptr));
  const std::string d = description(component);
  EXPECT_NE(d.find("MainDriverInstalled=\"false\" DriverVersion=\"\""), std::string::npos) << d;
}

TEST_F(LifetimeTest, UnknownProgramDataReadsAndWritesNoFile) {
  // What a relative fallback would find in the host's current folder.
  const std::filesystem::path here = std::filesystem::current_path() / "Zelvar Engineering";
  // Removes what an interrupted earlier run may have left in the current folder.
  std::filesystem::remove_all(here);
  std::filesystem::create_directories(here / "AddInZelvar");
  const std::string config = "[logs]\npath = relative.log\nenabled = true\n";
  testfiles::writeFile(testfiles::wide((here / "AddInZelvar" / "config").u8string()), config);

  platform::setProgramDataFolderUnknown(true);
  std::string d;
  {
    // The inner block ends the component while the folder is still unknown, so the checks below
    // also cover what its destructor does.
    AddInZelvar component;
    int connection = 0;
    EXPECT_TRUE(component.Init(&connection));
    d = description(component);
  }
  platform::setProgramDataFolderUnknown(false);
  EXPECT_NE(d.find("MainDriverInstalled=\"false\""), std::string::npos) << d;
  // The planted file says enabled = true and relative.log; false and an empty path show that it
  // was not read.
  EXPECT_NE(d.find("LogIsEnabled=\"false\" LogPath=\"\""), std::string::npos) << d;
  // Unchanged content shows that no defaults were written over the file. The two checks after it
  // show that neither a log nor a library folder was created.
  EXPECT_EQ(testfiles::readFile(testfiles::wide((here / "AddInZelvar" / "config").u8string())), config);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "relative.log"));
  EXPECT_FALSE(std::filesystem::exists(here / "library"));
  std::filesystem::remove_all(here);
}
