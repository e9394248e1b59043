// Configuration through zelvar3emu_reset, the state file and the clock.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixture.h"

namespace emutest {
namespace {

// Resets the register with different configurations and reads their effect back through the
// ordinary exports, the journal and the state file on disk. The fixture's reset leaves a usable
// handle behind; tests that call zelvar3emu_reset directly open a new one before they go on,
// unless the reset was refused. Tests with a state file clear old files first, because a leftover
// would be loaded as the register's past.
std::string test_file(const char* name) { return std::string(EMULATOR_TEST_DIR) + "/" + name; }

class Configuration : public Register {};

// The cases cover text that is no JSON object, wrong types, values out of range and an unknown
// key. The last check uses the handle from before, so a refused reset must leave connections open
// too.
TEST_F(Configuration, MalformedConfigurationsAreRefusedAndChangeNothing) {
  reset({{"serial", "KEEP-1"}});
  const char* cases[] = {
      "[1]",
      "not json",
      R"({"serial": 5})",
      R"({"line_length": 8})",
      R"({"line_length": "48"})",
      R"({"task_polls": -1})",
      R"({"fiscal": 1})",
      R"({"taxcode": 256})",
      R"({"seriall": "x"})",
  };
  for (const char* c : cases) EXPECT_EQ(zelvar3emu_reset(c), -1) << c;
  EXPECT_EQ(call(zelvar3_get_info).data()["serial"], "KEEP-1") << "the register was not reset";
}

TEST_F(Configuration, NullAndEmptyMeanTheDefaults) {
  // The cast gives the list a single element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* c : {static_cast<const char*>(nullptr), "", "{}"}) {
    ASSERT_EQ(zelvar3emu_reset(c), 0);
    handle = zemu_client::open_entered();
    json info = call(zelvar3_get_info).data();
    EXPECT_EQ(info["serial"], "0000000001");
    EXPECT_EQ(info["line_length"], 48);
  }
}

TEST_F(Configuration, RegistrationDataComeFromTheConfiguration) {
  reset({{"company_name", "ИП Петров"}, {"taxcode", 6}, {"regnum", "42"}, {"ffd_version", 3}});
  json state = call(zelvar3_get_state).data();
  EXPECT_EQ(state["company_name"], "ИП Петров");
  EXPECT_EQ(state["taxcode"], 6);
  EXPECT_EQ(state["regnum"], "42");
  EXPECT_EQ(fdstate()["ffd_version"], 3);
  open_shift();
  // taxcode is the system plus 1, so 2 means system 1. Its bit is 1 << 1 = 2, which is set in the
  // configured 6 (binary 110); system 0 would not be.
  Answer simplified = run(zelvar3_fremu_open_doc, {{"doc_kind", 0}, {"taxcode", 2}});
  EXPECT_EQ(simplified.response(), 0) << "taxation system 1 is registered (bit 1 of 6)";
}

TEST_F(Configuration, TheStateFileKeepsTheShiftAcrossResets) {
  std::string path = test_file("state-file-test.json");
  std::remove(path.c_str());
  // A .bad file from an earlier run would let the last check pass without anything being set
  // aside.
  std::remove((path + ".bad").c_str());
  json config = {{"state_file", path}};
  reset(config);
  open_shift();
  document(0, 100000, 100000);
  reset(config);
  json fd = fdstate();
  EXPECT_EQ(fd["fd_shift_state"], 1);
  // Registration is 1, the shift opening 2 and the receipt 3.
  EXPECT_EQ(fd["fd_last_doc"], 3);
  json x = run(zelvar3_fremu_report_x).data();
  EXPECT_EQ(x["sales"]["check_total"], 100000);
  EXPECT_EQ(x["shift_cash"], 100000);

  // A file that does not read is kept aside, and the register starts afresh.
  { std::ofstream(path) << "{broken"; }
  reset(config);
  EXPECT_EQ(fdstate()["fd_last_doc"], 1);
  EXPECT_TRUE(std::ifstream(path + ".bad").good());
}

// A reader holds the state file a moment (Windows cannot replace a file that
// is open): the change waits for it and is saved all the same.
TEST_F(Configuration, AReaderHoldingTheStateFileDelaysItsSaveButLosesNothing) {
  const std::string path = test_file("state-file-reader.json");
  std::remove(path.c_str());
  // The reset has to create the file, since the reader opened next needs one to hold.
  reset({{"state_file", path}});
  std::ifstream reader(path);
  ASSERT_TRUE(reader.good());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    reader.close();
  });
  open_shift();
  // The thread uses the local reader by reference, so it has to end before the test does.
  release.join();
  const json saved = json::parse(std::ifstream(path), nullptr, false);
  EXPECT_EQ(saved["register"]["shift"].value("open", false), true) << saved.dump();
  EXPECT_FALSE(std::ifstream(path + ".tmp").good()) << "nothing is left beside it";
}

// A change the state file cannot keep: the register goes on from memory and
// the journal says so.
TEST_F(Configuration, AChangeTheStateFileCannotKeepIsNotedInTheJournal) {
  const std::string folder = test_file("state-folder-gone");
  std::filesystem::create_directories(folder);
  reset({{"state_file", folder + "/state.json"}});
  // The folder is there during the reset and goes only afterwards, so it is the save after
  // open_shift that fails.
  std::filesystem::remove_all(folder);
  zelvar3emu_clear_journal();
  open_shift();
  EXPECT_EQ(fdstate()["fd_shift_state"], 1);
  int noted = 0;
  for (const json& e : journal())
    if (e.value("note", "").find("the state file was not saved") != std::string::npos) {
      ++noted;
      EXPECT_EQ(e["export"], "zelvar3_fremu_open_shift");
    }
  // Exactly one note: the query of the shift state changes nothing and so adds none.
  EXPECT_EQ(noted, 1) << journal().dump();
}

TEST_F(Configuration, WithoutTheDataOperatorDocumentsWait) {
  reset({{"ofd_connected", false}});
  open_shift();
  zelvar3emu_advance_clock(60);
  document(0, 10000, 10000);
  json fd = fdstate();
  // The opening (2) and the receipt (3) wait; the registration does not count. The date is that of
  // the opening, made before the clock moved on by 60 seconds.
  EXPECT_EQ(fd["fd_waiting"], 2);
  EXPECT_EQ(fd["fd_waiting_document"], 2);
  EXPECT_EQ(fd["fd_waiting_date"], kStart);
}

TEST_F(Configuration, WithoutATimeTheClockFollowsTheSystem) {
  ASSERT_EQ(zelvar3emu_reset(R"({"task_polls": 0})"), 0);
  handle = zemu_client::open_entered();
  // Taken before the advance, so the document's date cannot be earlier than this plus 3600. The
  // extra 60 seconds below allow for a slow run.
  long long before = static_cast<long long>(std::time(nullptr));
  zelvar3emu_advance_clock(3600);
  long long date = run(zelvar3_fremu_open_shift, json::object()).data()["fd_date"].get<long long>();
  EXPECT_GE(date, before + 3600);
  EXPECT_LE(date, before + 3600 + 60);
}

}  // namespace
}  // namespace emutest
