// The journal: every call of a device export, oldest first, with what the
// caller sent and got.
#include "fixture.h"

namespace emutest {
namespace {

// Makes known calls and compares the journal, read back as a JSON array, with what the caller sent
// and got. Failed calls are entered as well, and a note is expected where the register has a
// reason to give.
class JournalOfCalls : public Register {};

TEST_F(JournalOfCalls, RecordsEveryCallInOrder) {
  zelvar3emu_clear_journal();
  int task = 0;
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_fremu_open_shift(handle, kTimeout, &task, R"({"user_name":"A"})", &text), 0);
  std::string first = text;
  ASSERT_EQ(zelvar3_fremu_query(handle, kTimeout, task, &text), 0);
  std::string final = text;
  // Broken JSON fails with a library result, yet the entry must keep the request just as it was
  // sent.
  EXPECT_EQ(zelvar3_fremu_open_doc(handle, kTimeout, &task, "{", &text), -8);
  EXPECT_EQ(zelvar3_close(handle), 0);
  EXPECT_EQ(zelvar3_close(handle), -1);

  json j = journal();
  ASSERT_EQ(j.size(), 5u) << j.dump(1);
  // Compares the whole entry, so an extra field would fail too. The task number comes from the
  // saved answer because the failed open_doc was handed the same task variable.
  EXPECT_EQ(j[0], json({{"export", "zelvar3_fremu_open_shift"}, {"handle", handle},
                        {"request", R"({"user_name":"A"})"}, {"answer", first}, {"result", 0},
                        {"timeout", 5000}, {"task", json::parse(first)["data"]["task_id"]}}));
  EXPECT_EQ(j[1]["export"], "zelvar3_fremu_query");
  EXPECT_EQ(j[1]["answer"], final);
  EXPECT_EQ(j[1]["task"], j[0]["task"]);
  EXPECT_EQ(j[2]["result"], -8);
  EXPECT_EQ(j[2]["request"], "{");
  EXPECT_TRUE(j[2].contains("note"));
  EXPECT_EQ(j[3]["export"], "zelvar3_close");
  EXPECT_EQ(j[4]["result"], -1);
}

TEST_F(JournalOfCalls, RefusalsCarryTheirReason) {
  zelvar3emu_clear_journal();
  run(zelvar3_fremu_close_shift, json::object());
  json j = journal();
  // The start of the task and its one poll; only the start carries the reason.
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["note"], "the shift is already closed");
  EXPECT_FALSE(j[1].contains("note"));
}

TEST_F(JournalOfCalls, ResetAndClearEmptyIt) {
  EXPECT_GT(journal().size(), 0u);  // the fixture's open and enter
  zelvar3emu_clear_journal();
  EXPECT_EQ(journal(), json::array());
  call(zelvar3_get_info);
  ASSERT_EQ(zelvar3emu_reset(nullptr), 0);
  EXPECT_EQ(journal(), json::array());
}

}  // namespace
}  // namespace emutest
