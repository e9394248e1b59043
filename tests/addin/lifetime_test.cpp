#include <gtest/gtest.h>

#include <string>

#include "addin/addin_zelvar.h"
#include "addin/lifetime.h"
#include "config/test_files.h"
#include "support/program_data.h"
#include "support/test_memory.h"
#include "support/variants.h"

using platform::WideString;

namespace {

WideString makerFolder(const WideString& root) { return testfiles::join(root, "Zelvar Engineering"); }

// Installs a library configuration naming the given path.
void installLibrary(const WideString& root, const std::string& path) {
  std::filesystem::create_directories(testfiles::fsPath(testfiles::join(makerFolder(root), "library")));
  testfiles::writeFile(testfiles::join(testfiles::join(makerFolder(root), "library"), "config"),
                       "[library]\npath = " + path + "\n");
}

class SearchPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testProgramData();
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
  struct Case { std::string library; std::string front; };
  const Case cases[] = {
      {"D:\\dev\\zelvar3.dll", "D:\\dev;"},
      {"C:/dev/zelvar3.dll", "C:/dev;"},
      {"C:\\dev/sub\\zelvar3.dll", "C:\\dev/sub;"},
      {"zelvar3.dll", "zelvar3.dll;"},
  };
  for (const Case& c : cases) {
    platform::setEnv(wide("PATH"), wide("C:\\Windows"));
    installLibrary(root, c.library);
    addin::extendSearchPath();
    EXPECT_EQ(path(), c.front + "C:\\Windows") << c.library;
    addin::extendSearchPath();  // already first: nothing more
    EXPECT_EQ(path(), c.front + "C:\\Windows") << c.library;
  }
}

TEST_F(SearchPathTest, NoDirectoryAddsNothing) {
  platform::setEnv(wide("PATH"), wide("C:\\Windows"));
  addin::extendSearchPath();  // no library configuration at all
  EXPECT_EQ(path(), "C:\\Windows");
  installLibrary(root, "");
  addin::extendSearchPath();
  EXPECT_EQ(path(), "C:\\Windows");
}

class LifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override { root = testProgramData(); }
  WideString componentFolder() { return testfiles::join(makerFolder(root), "AddInZelvar"); }
  std::string description(AddInZelvar& c) {
    TestMemory memory;
    c.setMemManager(&memory);
    tVariant p[1] = {emptyValue()};
    tVariant r = emptyValue();
    EXPECT_TRUE(c.CallAsFunc(1, &r, p, 1));
    return textOf(p[0]);
  }
  WideString root;
};

TEST_F(LifetimeTest, FirstConstructionWritesTheDefaults) {
  std::filesystem::create_directories(testfiles::fsPath(makerFolder(root)));
  AddInZelvar component;
  const WideString logPath = testfiles::join(componentFolder(), "AddInZelvar.log");
  const std::string expected = testfiles::lines(
      {"[logs]", ("path = " + platform::utf16ToUtf8(logPath)).c_str(), "enabled = true"});
  EXPECT_EQ(testfiles::readFile(testfiles::join(componentFolder(), "config")), expected);
  const std::string d = description(component);
  EXPECT_NE(d.find("LogIsEnabled=\"true\" LogPath=\"" + platform::utf16ToUtf8(logPath) + "\""),
            std::string::npos)
      << d;
}

TEST_F(LifetimeTest, InitWithoutLibraryKeepsTheVersionEmpty) {
  installLibrary(root, platform::utf16ToUtf8(testfiles::join(root, "missing.dll")));
  AddInZelvar component;
  int connection = 0;
  EXPECT_TRUE(component.Init(&connection));
  EXPECT_FALSE(component.Init(nullptr));
  const std::string d = description(component);
  EXPECT_NE(d.find("MainDriverInstalled=\"false\" DriverVersion=\"\""), std::string::npos) << d;
}
