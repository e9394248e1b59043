// The component's configuration saved when the disk takes no more bytes: a
// file-size limit on this process makes every write past 16 bytes fail as a
// full disk does (EFBIG instead of ENOSPC, through the same write path). The
// old file stays whole and no new file is left beside it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "addin/addin_zelvar.h"
#include "config/addin_config.h"
#include "support/test_files.h"

using config::AddInConfig;
using namespace testfiles;

namespace {

constexpr rlim_t kDiskRoom = 16;

// The limit for the scope's life; the signal a write past it raises is ignored
// so that the write fails instead of ending the program.
class FullDisk {
 public:
  FullDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = kDiskRoom;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

class ConfigFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    const WideString root = freshProgramData();
    component = join(join(root, "Zelvar Engineering"), "AddInZelvar");
    std::filesystem::create_directories(fsPath(component));
    config = join(component, "config");
    // No log path: construction writes the defaults into it.
    writeFile(config, original);
  }
  void TearDown() override { platform::setProgramDataFolderOverride(WideString()); }

  const std::string original = "; the till's own\n[logs]\nenabled = off\n\n[printer]\nwidth = 48\n";
  WideString component, config;
};

TEST_F(ConfigFullDisk, TheOldFileStaysWhole) {
  {
    FullDisk full;
    AddInConfig settings;
    ASSERT_EQ(settings.getLogPath(), WideString());
    settings.setLogPath(settings.defaultLogPath());
    settings.setLogEnabled(true);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(readFile(config), original);
    EXPECT_FALSE(exists(config + wide(".new")));

    AddInZelvar addin;  // the constructor's save: the same
    EXPECT_EQ(readFile(config), original);
    EXPECT_FALSE(exists(config + wide(".new")));
  }
  // With room again the same save writes the whole new contents.
  AddInConfig settings;
  settings.setLogPath(settings.defaultLogPath());
  settings.setLogEnabled(true);
  EXPECT_TRUE(settings.save());
  const std::string written = readFile(config);
  for (const std::string& part : {std::string("; the till's own"), std::string("enabled = true"),
                                  "path = " + platform::utf16ToUtf8(settings.defaultLogPath()),
                                  std::string("[printer]"), std::string("width = 48")})
    EXPECT_NE(written.find(part), std::string::npos) << part;
  EXPECT_FALSE(exists(config + wide(".new")));
}

}  // namespace
