// A FIFO, a folder, a device node or nothing where the add-in looks for its
// configuration files and the device library: each ends promptly, nothing is
// read, loaded or replaced, and a missing component file is created. Every
// case runs within a time bound, so a hang fails it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "config/addin_config.h"
#include "device/zelvar_intf.h"
#include "support/log_capture.h"
#include "support/odd_files.h"
#include "support/test_memory.h"
#include "support/time_bound.h"
#include "support/variants.h"
#include "support/test_files.h"

using config::AddInConfig;
using config::readLibraryPath;
using namespace testfiles;

namespace {

constexpr OddKind kKinds[] = {OddKind::fifo, OddKind::folder, OddKind::device, OddKind::missing};

class OddFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture start;  // the test log is set up before any component reads its configuration
    root = freshProgramData();
    maker = join(root, "Zelvar Engineering");
    library = join(maker, "library");
    component = join(maker, "AddInZelvar");
    for (const WideString& folder : {library, component}) std::filesystem::create_directories(fsPath(folder));
  }
  void TearDown() override { platform::setProgramDataFolderOverride(WideString()); }

  void nameLibrary(const WideString& path) {
    writeFile(join(library, "config"), "[library]\npath = " + platform::utf16ToUtf8(path) + "\n");
  }

  // A component made and initialised within the bound; Open's answer and code.
  void openThroughTheHost(const std::string& what, bool& opened, int& code) {
    withinBound(what, [&] {
      AddInZelvar addin;
      TestMemory memory;
      addin.setMemManager(&memory);
      int connection = 0;
      addin.Init(&connection);
      std::vector<tVariant> p(1, emptyValue());
      tVariant r = emptyValue();
      opened = addin.CallAsFunc(addin::kOpen, &r, p.data(), 1) && r.bVal;
      code = addin.lastResultCode();
    });
  }

  WideString root, maker, library, component;
};

TEST_F(OddFiles, TheDeviceLibraryIsLoadedOnlyFromARegularFile) {
  for (OddKind kind : kKinds) {
    SCOPED_TRACE(oddKindName(kind));
    const WideString path = makeOddFile(kind, join(root, std::string("zelvar3-") + oddKindName(kind)));
    ASSERT_FALSE(path.empty());
    nameLibrary(path);
    LogCapture log;
    bool opened = true;
    int code = 0;
    openThroughTheHost(std::string("Init with a library that is a ") + oddKindName(kind), opened, code);
    EXPECT_FALSE(opened);
    EXPECT_EQ(code, 7);
    const std::vector<std::string> lines = log.messages("ZelvarIntf::load");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Search library in " + platform::utf16ToUtf8(path));
    const char* expected = kind == OddKind::folder    ? "Load library error: a folder"
                           : kind == OddKind::missing ? "Load library error:"
                                                      : "Load library error: not a regular file";
    EXPECT_EQ(lines[1].rfind(expected, 0), 0u) << lines[1];
    EXPECT_TRUE(stillOdd(kind, path));
  }
}

// The configuration files sit at fixed paths: a kind the platform cannot put
// there (a pipe or a device name on Windows) has no case.
TEST_F(OddFiles, TheLibraryConfigurationIsReadOnlyFromARegularFile) {
  for (OddKind kind : kKinds) {
    SCOPED_TRACE(oddKindName(kind));
    const WideString config = join(library, "config");
    std::filesystem::remove_all(fsPath(config));
    const WideString path = makeOddFile(kind, config);
    if (path != config) continue;
    WideString read = wide("unread");
    withinBound(std::string("readLibraryPath from a ") + oddKindName(kind), [&] { read = readLibraryPath(); });
    EXPECT_EQ(read, WideString());
    bool opened = true;
    int code = 0;
    openThroughTheHost(std::string("Init with a library configuration that is a ") + oddKindName(kind),
                       opened, code);
    EXPECT_FALSE(opened);
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(stillOdd(kind, path));
  }
}

TEST_F(OddFiles, TheComponentConfigurationIsReadAndWrittenOnlyAsARegularFile) {
  for (OddKind kind : kKinds) {
    SCOPED_TRACE(oddKindName(kind));
    const WideString config = join(component, "config");
    std::filesystem::remove_all(fsPath(config));
    const WideString path = makeOddFile(kind, config);
    if (path != config) continue;
    withinBound(std::string("AddInConfig on a ") + oddKindName(kind), [&] {
      AddInConfig settings;
      EXPECT_EQ(settings.getLogPath(), WideString());
      settings.setLogPath(settings.defaultLogPath());
      settings.setLogEnabled(true);
      // Only a missing file is created; nothing takes the place of another kind.
      EXPECT_EQ(settings.save(), kind == OddKind::missing);
      AddInZelvar addin;  // construction reads and saves the same file
    });
    EXPECT_TRUE(stillOdd(kind, path));
    EXPECT_FALSE(exists(config + wide(".new"))) << "no new file left beside it";
    if (kind == OddKind::missing) {
      AddInConfig again;
      EXPECT_EQ(again.getLogPath(), again.defaultLogPath());
    }
  }
}

}  // namespace
