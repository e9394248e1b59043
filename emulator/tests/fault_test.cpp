// Injected faults: a library result, a patched answer or an answer text of
// one's own, on the n-th call of an export or on every call.
#include <string>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

// Checks how an injected fault changes one call of an export: its library result, fields of its
// answer, its whole text, or the connection it runs on. A test injects a JSON fault, calls the
// export, then reads the state, the tape or the journal to learn whether the call's work took
// effect. Call numbers count from the injection, so call 1 is the next call even though the
// fixture has already used the export. A fault without a number stays in force until it is
// cleared, and can mask faults injected after it.
class Faults : public Register {
 public:
  // ASSERT returns only from this helper, so after a refused fault the test is marked failed but
  // still runs on without it.
  void inject(const json& fault) { ASSERT_EQ(zelvar3emu_inject(fault.dump().c_str()), 0) << fault.dump(); }
  // Gives the bare library result and leaves the answer unparsed, so failing and succeeding calls
  // can be compared in one list.
  int info_result() {
    const char* text = nullptr;
    return zelvar3_get_info(handle, kTimeout, &text);
  }
};

TEST_F(Faults, ResultsOnTheNthCallOrOnEveryCall) {
  struct Case {
    json fault;
    std::vector<int> results;  // of four calls of get_info
  };
  // A missing call number and call 0 both mean every call, call 2 hits the second one alone, and a
  // fault on another export leaves get_info untouched.
  const Case cases[] = {
      {{{"export", "zelvar3_get_info"}, {"result", -1}}, {-1, -1, -1, -1}},
      {{{"export", "zelvar3_get_info"}, {"call", 0}, {"result", 7}}, {7, 7, 7, 7}},
      {{{"export", "zelvar3_get_info"}, {"call", 2}, {"result", -5}}, {0, -5, 0, 0}},
      {{{"export", "zelvar3_get_state"}, {"result", -1}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The standing -1 of the first case would otherwise still be due, and being the older fault it
    // would win over the 7 of the second.
    zelvar3emu_clear_faults();
    inject(c.fault);
    std::vector<int> results;
    for (int i = 0; i < 4; ++i) results.push_back(info_result());
    EXPECT_EQ(results, c.results) << c.fault.dump();
  }
  zelvar3emu_clear_faults();
  EXPECT_EQ(info_result(), 0);
}

TEST_F(Faults, AnswersCanBePatchedOrReplaced) {
  // The patch is merged level by level: line_length changes inside data, and even its type may
  // change, while its neighbours such as version survive.
  inject({{"export", "zelvar3_get_info"}, {"patch", {{"data", {{"line_length", "x"}}}}}});
  Answer info = call(zelvar3_get_info);
  EXPECT_EQ(info.data()["line_length"], "x");
  EXPECT_EQ(info.data()["version"], "3.1.12") << "the rest of the answer stays";

  inject({{"export", "zelvar3_get_state"}, {"call", 1}, {"text", "not json {"}});
  const char* text = nullptr;
  EXPECT_EQ(zelvar3_get_state(handle, kTimeout, &text), 0);
  EXPECT_STREQ(text, "not json {");
  EXPECT_EQ(call(zelvar3_get_state).response(), 0) << "one call only";

  // The fault sits on the poll and not on the report itself. By default the first poll brings the
  // final answer, so run returns the patched refusal.
  inject({{"export", "zelvar3_fremu_query"}, {"call", 1}, {"patch", {{"response", 3}, {"extended", 110}}}});
  Answer polled = run(zelvar3_fremu_report_state);
  EXPECT_EQ(polled.response(), 3);
  EXPECT_EQ(polled.extended(), 110);
}

TEST_F(Faults, OpenAndVersionTakeFaultsToo) {
  // The result of open is the handle, so a forced 0 means that no connection was given.
  inject({{"export", "zelvar3_open"}, {"call", 1}, {"result", 0}});
  const char* text = nullptr;
  EXPECT_EQ(zelvar3_open("127.0.0.1", kTimeout, &text), 0);
  inject({{"export", "zelvar3_open"}, {"call", 1}, {"patch", {{"data", {{"serial", "other"}}}}}});
  int h = zelvar3_open("127.0.0.1", kTimeout, &text);
  EXPECT_GT(h, 0);
  EXPECT_EQ(json::parse(text)["data"]["serial"], "other");
  // A patch that fails open leaves its connection open all the same.
  inject({{"export", "zelvar3_open"}, {"call", 1}, {"patch", {{"response", 1}}}});
  h = zelvar3_open("127.0.0.1", kTimeout, &text);
  EXPECT_GT(h, 0);
  EXPECT_EQ(json::parse(text)["response"], 1);
  EXPECT_EQ(zemu_client::call(zelvar3_get_info, h).response(), 0);
  // An answer text replaces the call: no handle.
  inject({{"export", "zelvar3_open"}, {"call", 1}, {"text", "<ok/>"}});
  EXPECT_EQ(zelvar3_open("127.0.0.1", kTimeout, &text), 0);
  EXPECT_STREQ(text, "<ok/>");
  // The version export has no answer text, so the patch names an out parameter: major becomes 9
  // while the third number keeps the 12 of 3.1.12.
  inject({{"export", "zelvar3_version"}, {"patch", {{"major", 9}}}});
  int v[4] = {};
  EXPECT_EQ(zelvar3_version(&v[0], &v[1], &v[2], &v[3]), 0);
  EXPECT_EQ(v[0], 9);
  EXPECT_EQ(v[2], 12);
}

// A patched refusal, a library result and a replaced text on the starting call each leave the
// receipt open, so the same closing can be tried again. The registration is document 1 and the
// shift's opening 2, so the last number stays 2 until the unfaulted closing takes 3.
TEST_F(Faults, AFaultThatFailsTheCallLeavesTheRegisterAsItWas) {
  open_shift();
  open_doc(0);
  add_item(100000);
  std::string tape = zelvar3emu_tape();
  inject({{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"patch", {{"response", 3}, {"extended", 109}}}});
  // Starts at -1 so that the 0 expected below proves the failed call wrote to it.
  int task = -1;
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_fremu_close_doc(handle, kTimeout, &task, R"({"cash":100000})", &text), 0);
  EXPECT_EQ(json::parse(text)["extended"], 109);
  EXPECT_EQ(task, 0);
  // Only this bit is compared because dev_context carries others too: a registered register with
  // an open shift already shows 0x300.
  EXPECT_EQ(call(zelvar3_get_state).data()["dev_context"].get<int>() & 0x400, 0x400) << "the receipt is still open";
  EXPECT_EQ(fdstate()["fd_last_doc"], 2);
  EXPECT_EQ(zelvar3emu_tape(), tape);

  inject({{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"result", -8}});
  EXPECT_EQ(zelvar3_fremu_close_doc(handle, kTimeout, &task, R"({"cash":100000})", &text), -8);
  EXPECT_EQ(fdstate()["fd_last_doc"], 2);

  inject({{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"text", "busy"}});
  EXPECT_EQ(zelvar3_fremu_close_doc(handle, kTimeout, &task, R"({"cash":100000})", &text), 0);
  EXPECT_STREQ(text, "busy");
  EXPECT_EQ(task, 0);
  EXPECT_EQ(fdstate()["fd_last_doc"], 2);

  EXPECT_EQ(close_doc(100000).data()["fd_number"], 3) << "the next call works";
}

// A refusal in a task's final poll answer is the register's refusal: the work
// is undone. A failing poll call (a library result, a text of one's own) is a
// lost answer: the register did the work all the same.
TEST_F(Faults, ARefusalInTheFinalPollUndoesTheTask) {
  // The same refusal serves as a patch and as a whole text. The kind of fault decides, not its
  // wording: patched in, it undoes the task; sent as a text, it only hides the real answer.
  const json refusal = {{"response", 3}, {"extended", 114}};
  struct Case {
    const char* what;
    json fault;
    bool undone;
  } cases[] = {
      {"patched final answer", {{"export", "zelvar3_fremu_query"}, {"call", 1}, {"patch", refusal}}, true},
      {"library result", {{"export", "zelvar3_fremu_query"}, {"call", 1}, {"result", -1}}, false},
      {"answer text", {{"export", "zelvar3_fremu_query"}, {"call", 1}, {"text", refusal.dump()}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases that keep their work leave a shift open, which would make the next case's opening
    // fail.
    reset();
    zelvar3emu_clear_tape();
    const json before = fdstate();
    inject(c.fault);
    int task = 0;
    const char* text = nullptr;
    ASSERT_EQ(zelvar3_fremu_open_shift(handle, kTimeout, &task, R"({"user_name":"Кассир"})", &text), 0);
    ASSERT_GT(task, 0);
    // The result is not checked here because the library result case returns -1 on purpose.
    zelvar3_fremu_query(handle, kTimeout, task, &text);
    if (c.undone) {
      // The whole state can be compared, fd_date included, because the clock of the tests stands
      // still.
      EXPECT_EQ(fdstate(), before);
      EXPECT_EQ(std::string(zelvar3emu_tape()), "") << "nothing printed";
      // The fault was due on call 1 only, so this second poll is unpatched and the refusal comes
      // from what the register kept for the task.
      ASSERT_EQ(zelvar3_fremu_query(handle, kTimeout, task, &text), 0);
      EXPECT_EQ(json::parse(text)["extended"], 114) << "later polls repeat the refusal";
      EXPECT_EQ(run(zelvar3_fremu_open_shift, {{"user_name", "Кассир"}}).data()["fd_number"],
                before["fd_last_doc"].get<int>() + 1)
          << "the shift opens afresh with the number the refused one had";
    } else {
      EXPECT_EQ(fdstate()["fd_shift_state"], 1);
      EXPECT_EQ(fdstate()["fd_last_doc"], before["fd_last_doc"].get<int>() + 1);
      EXPECT_NE(std::string(zelvar3emu_tape()), "");
      ASSERT_EQ(zelvar3_fremu_query(handle, kTimeout, task, &text), 0);
      EXPECT_EQ(json::parse(text)["response"], 0) << "the next poll brings the real answer";
    }
  }
}

// Undoing reaches back over one change only. A is refused after B has changed the register, so A's
// work stays; B is refused while it is the latest change, so its document goes. With task_polls at
// 1, each task needs two polls to reach its final answer.
TEST_F(Faults, AFinalRefusalUndoesOnlyTheLatestChange) {
  reset({{"task_polls", 1}});
  open_shift();
  const json shiftOpen = fdstate();
  // Deposit A is opened (and closed); deposit B changes the register after it.
  int a = 0, b = 0;
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_fremu_open_doc(handle, kTimeout, &a, R"({"doc_kind":2,"user_name":"К"})", &text), 0);
  ASSERT_EQ(close_doc(1000000).response(), 0);
  // The refusal is due before B starts, as a register's refusal would be.
  const json patch = {{"response", 3}, {"extended", 113}};
  // Has no call number, so it covers the final polls of both tasks. It is injected after A's
  // document is closed, because that closing is polled too and must succeed.
  inject({{"export", "zelvar3_fremu_query"}, {"patch", patch}});
  ASSERT_EQ(zelvar3_fremu_open_doc(handle, kTimeout, &b, R"({"doc_kind":2,"user_name":"К"})", &text), 0);
  // A is no longer the latest change: its work stays.
  zelvar3_fremu_query(handle, kTimeout, a, &text);  // still running
  zelvar3_fremu_query(handle, kTimeout, a, &text);
  EXPECT_EQ(json::parse(text)["extended"], 113);
  EXPECT_EQ(call(zelvar3_get_state).data()["dev_context"].get<int>() & 0x400, 0x400) << "B's document is open";
  // B is: refusing its final answer closes its document again.
  zelvar3_fremu_query(handle, kTimeout, b, &text);
  zelvar3_fremu_query(handle, kTimeout, b, &text);
  zelvar3emu_clear_faults();
  EXPECT_EQ(call(zelvar3_get_state).data()["dev_context"].get<int>() & 0x400, 0);
  // Deposits take no fiscal number, so this holds with A kept as well as with B undone; the
  // journal notes below tell the two outcomes apart.
  EXPECT_EQ(fdstate()["fd_last_doc"], shiftOpen["fd_last_doc"]);
  const auto journal_notes = journal();
  int undone = 0, kept = 0;
  for (const json& e : journal_notes) {
    // Most entries may carry no note, so a missing one reads as an empty string instead of
    // throwing.
    const std::string note = e.value("note", "");
    if (note.find("work is undone") != std::string::npos) ++undone;
    if (note.find("work stays") != std::string::npos) ++kept;
  }
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(kept, 1);
}

// A patch alone does not undo a call; a refusal in the patched answer does. Here response stays 0,
// so the task gets its number and the shift opens.
TEST_F(Faults, APatchThatKeepsSuccessKeepsTheEffect) {
  inject({{"export", "zelvar3_fremu_open_shift"}, {"patch", {{"data", {{"note", 1}}}}}});
  int task = 0;
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_fremu_open_shift(handle, kTimeout, &task, "{}", &text), 0);
  EXPECT_EQ(json::parse(text)["data"]["note"], 1);
  EXPECT_GT(task, 0);
  EXPECT_EQ(fdstate()["fd_shift_state"], 1);
}

// Among the faults due on a call, the one injected first answers. Call 1 has only the standing -3;
// on call 2 both are due and the older -2 wins; call 3 is back to -3. Calls answered by another
// fault still count towards the number.
TEST_F(Faults, TheEarliestDueFaultWins) {
  inject({{"export", "zelvar3_get_info"}, {"call", 2}, {"result", -2}});
  inject({{"export", "zelvar3_get_info"}, {"result", -3}});
  EXPECT_EQ(info_result(), -3);
  EXPECT_EQ(info_result(), -2);
  EXPECT_EQ(info_result(), -3);
}

// A restart due on a call comes just before it: the poll of a task the
// register has done finds its connection gone, and the register keeps the work.
TEST_F(Faults, ARestartComesJustBeforeItsCall) {
  reset({{"task_polls", 1}});
  open_shift();
  const json before = fdstate();
  // With task_polls at 1 the first poll says the task is running, so call 2 is the one that would
  // bring the final answer.
  inject({{"export", "zelvar3_fremu_query"}, {"call", 2}, {"restart", true}});
  int task = 0;
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_fremu_report_state(handle, kTimeout, &task, &text), 0);
  ASSERT_EQ(zelvar3_fremu_query(handle, kTimeout, task, &text), 0) << "the first poll: still running";
  // Leaves just the restart and the failing poll to be counted below.
  zelvar3emu_clear_journal();
  EXPECT_EQ(zelvar3_fremu_query(handle, kTimeout, task, &text), -1);
  const json entries = journal();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["export"], "zelvar3emu_restart");
  EXPECT_EQ(entries[1]["export"], "zelvar3_fremu_query");
  EXPECT_EQ(entries[1]["result"], -1);
  // The restart ended the old connection, so the state can be read only through a new one.
  handle = zemu_client::open_entered();
  EXPECT_EQ(fdstate()["fd_last_doc"], before["fd_last_doc"].get<long long>() + 1) << "the report was made";

  // Due on an open, it leaves the new connection alone.
  const int old = handle;
  inject({{"export", "zelvar3_open"}, {"call", 1}, {"restart", true}});
  handle = zemu_client::open_entered();
  // The new handle is larger than the old, so the check that the old one is dead cannot hit the
  // new connection by a reused number.
  EXPECT_GT(handle, old);
  EXPECT_EQ(zelvar3_get_info(old, kTimeout, &text), -1);
  EXPECT_EQ(call(zelvar3_get_info).response(), 0);
}

// Refused are texts that are not a JSON object, a missing or unknown export, no action or two at
// once, values of the wrong type, a negative call, unknown keys, and actions an export cannot
// take, such as a patch on close. A restart must be exactly true.
TEST_F(Faults, MalformedFaultsAreRefused) {
  const char* cases[] = {
      nullptr,
      "not json",
      "[]",
      R"({"result":-1})",
      R"({"export":"zelvar3_nothing","result":-1})",
      R"({"export":"zelvar3_get_info"})",
      R"({"export":"zelvar3_get_info","result":-1,"text":"x"})",
      R"({"export":"zelvar3_get_info","result":"x"})",
      R"({"export":"zelvar3_get_info","result":1.5})",
      R"({"export":"zelvar3_get_info","patch":[1]})",
      R"({"export":"zelvar3_get_info","text":5})",
      R"({"export":"zelvar3_get_info","call":-1,"result":1})",
      R"({"export":"zelvar3_get_info","when":1,"result":1})",
      R"({"export":"zelvar3_close","patch":{}})",
      R"({"export":"zelvar3_version","text":"x"})",
      R"({"export":"zelvar3_get_info","restart":false})",
      R"({"export":"zelvar3_get_info","restart":1})",
      R"({"export":"zelvar3_close","restart":true})",
  };
  for (const char* c : cases) EXPECT_EQ(zelvar3emu_inject(c), -1) << (c ? c : "null");
  EXPECT_EQ(info_result(), 0) << "none of them was added";
}

}  // namespace
}  // namespace emutest
