// Files planted by another local user where the add-in logs, and two host
// accounts that share the log folder's group (Linux, run as root: the other
// users are children that switch their user with setresuid). One case per
// process: the log is set up once per process.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "platform/utf.h"
#include "support/test_files.h"
#include "support/test_memory.h"
#include "support/variants.h"
#include "zlog/log.h"

using namespace testfiles;

namespace {

constexpr uid_t kIntruder = 40001;
constexpr uid_t kCashier = 40002;
constexpr uid_t kSecondCashier = 40003;
constexpr gid_t kTillGroup = 40100;

// Runs `work` in a child as the user (with the till's group when `inGroup`);
// its exit status: 0 when `work` said true.
int asUser(uid_t user, bool inGroup, const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    const gid_t group = inGroup ? kTillGroup : user;
    bool switched = setgroups(inGroup ? 1 : 0, &group) == 0 && setresgid(group, group, group) == 0 &&
                    setresuid(user, user, user) == 0;
    _exit(switched ? (work() ? 0 : 1) : 2);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string native(const WideString& path) { return platform::utf16ToUtf8(path); }

mode_t modeOf(const WideString& path) {
  struct stat info {};
  return lstat(native(path).c_str(), &info) == 0 ? info.st_mode : 0;
}

// A component made as the host makes one: its description.
std::string describedComponent() {
  AddInZelvar addin;
  TestMemory memory;
  addin.setMemManager(&memory);
  std::vector<tVariant> p(1, emptyValue());
  tVariant r = emptyValue();
  std::string description;
  if (addin.CallAsFunc(addin::kGetDescription, &r, p.data(), 1)) description = textOf(p[0]);
  zlog::flush();
  return description;
}

class LogOtherUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as other users";
    root = freshProgramData();
    std::filesystem::permissions(fsPath(root), std::filesystem::perms(0755));
    maker = join(root, "Zelvar Engineering");
    component = join(maker, "AddInZelvar");
  }
  void TearDown() override { platform::setProgramDataFolderOverride(WideString()); }

  void configure(const WideString& logPath) {
    std::filesystem::create_directories(fsPath(component));
    writeFile(join(component, "config"), "[logs]\npath = " + native(logPath) + "\nenabled = true\n");
  }

  void expectOff(const std::string& reason, const std::string& description) {
    EXPECT_FALSE(zlog::enabled());
    EXPECT_EQ(zlog::offReason(), reason);
    EXPECT_NE(description.find("LogIsEnabled=\"false\""), std::string::npos) << description;
  }

  WideString root, maker, component;
};

// A folder every user may write, with the sticky bit, as /tmp.
WideString sharedFolder(const WideString& root) {
  const WideString shared = join(root, "shared");
  std::filesystem::create_directories(fsPath(shared));
  chmod(native(shared).c_str(), 01777);
  return shared;
}

constexpr const char* kPlanted = "the intruder's own file\n";

// A file another user made in a folder every user may write, ready to read
// what the till logs: refused, and left as it was.
TEST_F(LogOtherUser, AFilePlantedInASharedFolderIsRefused) {
  const WideString log = join(sharedFolder(root), "AddInZelvar.log");
  ASSERT_EQ(asUser(kIntruder, false, [&] {
              std::FILE* file = std::fopen(native(log).c_str(), "wb");
              const bool written = file && std::fputs(kPlanted, file) >= 0 && std::fclose(file) == 0;
              return written && chmod(native(log).c_str(), 0666) == 0;
            }),
            0);
  configure(log);
  expectOff("the log file is not written: the file belongs to another user in a folder every user may write",
            describedComponent());
  EXPECT_EQ(readFile(log), kPlanted);
}

// A folder link another user planted in a folder every user may write, to a
// folder of theirs: not followed, so neither the log nor the configuration
// goes there.
TEST_F(LogOtherUser, AFolderLinkPlantedInASharedFolderIsNotFollowed) {
  std::filesystem::create_directories(fsPath(maker));
  chmod(native(maker).c_str(), 01777);
  const WideString theirs = join(root, "theirs");
  std::filesystem::create_directories(fsPath(theirs));
  chown(native(theirs).c_str(), kIntruder, kIntruder);
  ASSERT_EQ(asUser(kIntruder, false, [&] { return symlink(native(theirs).c_str(), native(component).c_str()) == 0; }),
            0);
  expectOff("the configuration file is not read: a link in the path lies in a folder other users may write, or "
            "belongs to another user: not followed",
            describedComponent());
  EXPECT_TRUE(std::filesystem::is_empty(fsPath(theirs)));
}

// The same for the log's own folder, named by the configuration.
TEST_F(LogOtherUser, ALogFolderLinkPlantedInASharedFolderIsNotFollowed) {
  const WideString shared = sharedFolder(root);
  const WideString theirs = join(root, "theirs");
  std::filesystem::create_directories(fsPath(theirs));
  chown(native(theirs).c_str(), kIntruder, kIntruder);
  const WideString link = join(shared, "logs");
  ASSERT_EQ(asUser(kIntruder, false, [&] { return symlink(native(theirs).c_str(), native(link).c_str()) == 0; }), 0);
  configure(join(link, "AddInZelvar.log"));
  expectOff("the log file is not written: a link in the path lies in a folder other users may write, or belongs "
            "to another user: not followed",
            describedComponent());
  EXPECT_TRUE(std::filesystem::is_empty(fsPath(theirs)));
}

// A configuration file of another user configures nothing and is not
// rewritten: the log it names is not made.
TEST_F(LogOtherUser, AnotherUsersConfigurationIsNotRead) {
  const WideString log = join(root, "theirs.log");
  configure(log);
  const WideString config = join(component, "config");
  ASSERT_EQ(chown(native(config).c_str(), kIntruder, kIntruder), 0);
  const std::string before = readFile(config);
  expectOff("the configuration file is not read: the file belongs to another user, who may not configure the add-in",
            describedComponent());
  EXPECT_FALSE(exists(log));
  EXPECT_EQ(readFile(config), before);
}

// The add-in makes its folder 2770 and its log 0660: two accounts that run
// the host and share the folder's group both log into one file, which no
// other local user can read.
TEST_F(LogOtherUser, TwoAccountsSharingTheGroupBothLog) {
  std::filesystem::create_directories(fsPath(maker));
  // As root, in a child too: this process must not have the log set up
  // before the others are forked.
  ASSERT_EQ(asUser(0, false, [] { return !describedComponent().empty(); }), 0)
      << "root makes the folder, the configuration and the log";
  const WideString log = join(component, "AddInZelvar.log");
  EXPECT_EQ(modeOf(component) & 07777, 02770u);
  EXPECT_EQ(modeOf(log) & 07777, 0660u);
  // The administrator gives the folder and its files to the till's group.
  for (const WideString& path : {component, log, join(component, "config")})
    ASSERT_EQ(chown(native(path).c_str(), 0, kTillGroup), 0);
  std::filesystem::remove(fsPath(log));
  const auto logs = [] { return !describedComponent().empty() && zlog::enabled(); };
  EXPECT_EQ(asUser(kCashier, true, logs), 0) << "the first account makes the log";
  EXPECT_EQ(asUser(kSecondCashier, true, logs), 0) << "the second account appends to it";
  struct stat info {};
  ASSERT_EQ(stat(native(log).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
  EXPECT_EQ(info.st_uid, kCashier);
  EXPECT_EQ(info.st_gid, kTillGroup) << "the folder's group, by its setgid bit";
  const std::string text = readFile(log);
  std::size_t started = 0;
  for (std::size_t at = text.find("log started"); at != std::string::npos; at = text.find("log started", at + 1))
    ++started;
  EXPECT_EQ(started, 2u) << text.substr(0, 2000);
  // A user outside the group reads nothing.
  EXPECT_EQ(asUser(kIntruder, false, [&] { return std::fopen(native(log).c_str(), "rb") == nullptr; }), 0);
}

}  // namespace
