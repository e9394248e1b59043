// The log path names a FIFO, a folder, a device node or nothing; one case per
// process (the log is set up once per process), each within a time bound.
// The log stays off with its reason and the description says so; a missing
// file is created and written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "support/odd_files.h"
#include "support/test_memory.h"
#include "support/time_bound.h"
#include "support/variants.h"
#include "support/test_files.h"
#include "zlog/log.h"

using namespace testfiles;

namespace {

// A component made within the bound, as the host makes one; its description.
std::string describedComponent(const std::string& what) {
  std::string description;
  withinBound(what, [&] {
    AddInZelvar addin;
    TestMemory memory;
    addin.setMemManager(&memory);
    std::vector<tVariant> p(1, emptyValue());
    tVariant r = emptyValue();
    if (addin.CallAsFunc(addin::kGetDescription, &r, p.data(), 1)) description = textOf(p[0]);
  });
  return description;
}

class LogOddFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root = freshProgramData();
    component = join(join(root, "Zelvar Engineering"), "AddInZelvar");
    std::filesystem::create_directories(fsPath(component));
  }
  void TearDown() override { platform::setProgramDataFolderOverride(WideString()); }

  // Makes the odd log path, names it in the configuration and makes a component.
  void run(OddKind kind) {
    path = makeOddFile(kind, join(root, "odd.log"));
    ASSERT_FALSE(path.empty());
    writeFile(join(component, "config"),
              "[logs]\npath = " + platform::utf16ToUtf8(path) + "\nenabled = true\n");
    description = describedComponent(std::string("a component logging to a ") + oddKindName(kind));
  }

  void expectOff(OddKind kind, const std::string& reason) {
    EXPECT_FALSE(zlog::enabled());
    EXPECT_EQ(zlog::offReason(), reason);
    EXPECT_NE(description.find("LogIsEnabled=\"false\""), std::string::npos) << description;
    EXPECT_TRUE(stillOdd(kind, path));
  }

  WideString root, component, path;
  std::string description;
};

TEST_F(LogOddFile, Fifo) {
  run(OddKind::fifo);
  expectOff(OddKind::fifo, "the log path names no regular file (a FIFO or a device)");
}

TEST_F(LogOddFile, Folder) {
  run(OddKind::folder);
  expectOff(OddKind::folder, "the log path names a folder");
}

TEST_F(LogOddFile, DeviceNode) {
  run(OddKind::device);
  expectOff(OddKind::device, "the log path names no regular file (a FIFO or a device)");
}

TEST_F(LogOddFile, Missing) {
  run(OddKind::missing);
  EXPECT_TRUE(zlog::enabled());
  EXPECT_EQ(zlog::offReason(), "");
  EXPECT_NE(description.find("LogIsEnabled=\"true\""), std::string::npos) << description;
  EXPECT_NE(readFile(path).find("log started"), std::string::npos);
}

// A log folder that does not exist: nothing can be written, and the
// description does not claim otherwise.
TEST_F(LogOddFile, InAMissingFolder) {
  path = join(join(root, "no such folder"), "odd.log");
  writeFile(join(component, "config"), "[logs]\npath = " + platform::utf16ToUtf8(path) + "\nenabled = true\n");
  description = describedComponent("a component logging into a missing folder");
  EXPECT_FALSE(zlog::enabled());
  EXPECT_EQ(zlog::offReason().rfind("the log file cannot be opened (system error ", 0), 0u)
      << zlog::offReason();
  EXPECT_NE(description.find("LogIsEnabled=\"false\""), std::string::npos) << description;
}

// No maker's folder on the machine: the add-in makes the whole path, writes
// its configuration and logs, and says so.
TEST_F(LogOddFile, WithoutTheMakersFolder) {
  std::filesystem::remove_all(fsPath(join(root, "Zelvar Engineering")));
  description = describedComponent("a component without the maker's folder");
  EXPECT_TRUE(zlog::enabled());
  EXPECT_NE(description.find("LogIsEnabled=\"true\""), std::string::npos) << description;
  EXPECT_NE(readFile(join(component, "config")).find("enabled = true"), std::string::npos);
  EXPECT_NE(readFile(join(component, "AddInZelvar.log")).find("log started"), std::string::npos);
}

// A link planted at the log path, to a file or to nothing: it is not
// followed, the file it names stays as it was (or is not made), and the log
// is off with its reason.
class LogLink : public LogOddFile {
 protected:
  void plant(bool targetExists) {
    target = join(root, "target.txt");
    if (targetExists) writeFile(target, kTargetText);
    path = join(component, "AddInZelvar.log");
    if (!makeLink(target, path)) GTEST_SKIP() << "the system makes no symbolic link here";
    description = describedComponent("a component whose log path is a planted link");
  }
  void expectRefused() {
    EXPECT_FALSE(zlog::enabled());
    EXPECT_EQ(zlog::offReason(), "the log path is a link, which is not followed");
    EXPECT_NE(description.find("LogIsEnabled=\"false\""), std::string::npos) << description;
  }
  static constexpr const char* kTargetText = "the file the link names\n";
  WideString target;
};

TEST_F(LogLink, ToAFile) {
  plant(true);
  if (IsSkipped()) return;
  expectRefused();
  EXPECT_EQ(readFile(target), kTargetText);
}

TEST_F(LogLink, ToNothing) {
  plant(false);
  if (IsSkipped()) return;
  expectRefused();
  EXPECT_FALSE(exists(target));
}

// A hard link planted at the log path: the file it shares is not written
// to, and the log is off with its reason.
TEST_F(LogLink, HardLinkToAFile) {
  target = join(root, "target.txt");
  writeFile(target, kTargetText);
  path = join(component, "AddInZelvar.log");
  std::error_code error;
  std::filesystem::create_hard_link(fsPath(target), fsPath(path), error);
  ASSERT_FALSE(error) << error.message();
  description = describedComponent("a component whose log path is a hard link");
  EXPECT_FALSE(zlog::enabled());
  EXPECT_EQ(zlog::offReason(),
            "the log file is not written: the file has another name as well (a hard link), which is not written");
  EXPECT_NE(description.find("LogIsEnabled=\"false\""), std::string::npos) << description;
  EXPECT_EQ(readFile(target), kTargetText);
}

// The administrator's own link in a folder only they may write (here the
// component folder itself, made a link to a folder elsewhere) is followed:
// configuration and log go where it points.
TEST_F(LogLink, AnAdministratorsFolderLinkIsFollowed) {
  const WideString elsewhere = join(root, "elsewhere");
  std::filesystem::create_directories(fsPath(elsewhere));
  std::filesystem::remove_all(fsPath(component));
  if (!makeLink(elsewhere, component)) GTEST_SKIP() << "the system makes no symbolic link here";
  description = describedComponent("a component whose folder is the administrator's link");
  EXPECT_TRUE(zlog::enabled()) << zlog::offReason();
  EXPECT_NE(readFile(join(elsewhere, "config")).find("enabled = true"), std::string::npos);
  EXPECT_NE(readFile(join(elsewhere, "AddInZelvar.log")).find("log started"), std::string::npos);
}

}  // namespace
