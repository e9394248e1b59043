// Connections: which texts open one, handles, fiscal mode, and -1 for a
// handle that names no open device on every export that takes one.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

using HandleCall = std::function<int(int handle)>;

// Every export with a handle, called with valid other arguments.
std::vector<std::pair<const char*, HandleCall>> handle_exports() {
  // Static because the lambdas run after this function has returned and still write through these
  // addresses. Only the return values matter to the callers, so all exports can share the two
  // variables.
  static const char* text;
  static int task;
  // Captured by value as a pointer; the literal it points to lives as long as the program.
  const char* request = "{}";
  return {
      {"close", [](int h) { return zelvar3_close(h); }},
      {"get_info", [](int h) { return zelvar3_get_info(h, kTimeout, &text); }},
      {"get_state", [](int h) { return zelvar3_get_state(h, kTimeout, &text); }},
      {"get_fdstate", [](int h) { return zelvar3_get_fdstate(h, kTimeout, &text); }},
      {"get_fdtag", [](int h) { return zelvar3_get_fdtag(h, kTimeout, 1048, &text); }},
      {"enter", [](int h) { return zelvar3_fremu_enter(h, kTimeout, &text); }},
      {"exit", [](int h) { return zelvar3_fremu_exit(h, kTimeout, &text); }},
      {"query", [](int h) { return zelvar3_fremu_query(h, kTimeout, 1, &text); }},
      {"open_shift", [=](int h) { return zelvar3_fremu_open_shift(h, kTimeout, &task, request, &text); }},
      {"close_shift", [=](int h) { return zelvar3_fremu_close_shift(h, kTimeout, &task, request, &text); }},
      {"open_doc", [=](int h) { return zelvar3_fremu_open_doc(h, kTimeout, &task, request, &text); }},
      {"close_doc", [=](int h) { return zelvar3_fremu_close_doc(h, kTimeout, &task, request, &text); }},
      {"add_item", [=](int h) { return zelvar3_fremu_add_item(h, kTimeout, &task, request, &text); }},
      {"add_text", [=](int h) { return zelvar3_fremu_add_text(h, kTimeout, &task, request, &text); }},
      {"print", [=](int h) { return zelvar3_fremu_print(h, kTimeout, &task, request, &text); }},
      {"print_doc", [=](int h) { return zelvar3_fremu_print_doc(h, kTimeout, &task, request, &text); }},
      {"registration", [=](int h) { return zelvar3_fremu_registration(h, kTimeout, &task, request, &text); }},
      {"set_agent", [=](int h) { return zelvar3_fremu_set_agent(h, kTimeout, &task, request, &text); }},
      {"close_archive", [=](int h) { return zelvar3_fremu_close_archive(h, kTimeout, &task, request, &text); }},
      {"report_x", [](int h) { return zelvar3_fremu_report_x(h, kTimeout, &task, &text); }},
      {"report_state", [](int h) { return zelvar3_fremu_report_state(h, kTimeout, &task, &text); }},
      {"cancel_doc", [](int h) { return zelvar3_fremu_cancel_doc(h, kTimeout, &task, &text); }},
  };
}

class Connections : public Register {};

TEST_F(Connections, EveryExportAnswersMinusOneForAHandleNotOpen) {
  // A handle that was once valid is tried beside 0, -1 and a number not given out here. The list
  // includes close itself, so closing twice is covered as well.
  int closed = handle;
  ASSERT_EQ(zelvar3_close(closed), 0);
  for (int h : {closed, 0, -1, 12345}) {
    for (const auto& e : handle_exports()) EXPECT_EQ(e.second(h), -1) << e.first << " with handle " << h;
  }
}

// A malformed text gives -2, which is distinct from 0 for a good address where no register
// answers. Blanks around the address are accepted and a port is optional, but it must fit its
// range: 0 and 70000 are refused, as is 256 in an address part.
TEST_F(Connections, OnlyIpv4AddressesOpen) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.20", true}, {" 127.0.0.1 ", true},  {"127.0.0.1:5555", true}, {"0.0.0.0", true},
      {"", false},            {"localhost", false},  {"1.2.3", false},        {"1.2.3.256", false},
      {"1.2.3.4:0", false},   {"1.2.3.4:70000", false}, {"1.2.3.4.5", false}, {"1.2.3.4x", false},
  };
  for (const auto& c : cases) {
    const char* text = nullptr;
    int h = zelvar3_open(c.first, kTimeout, &text);
    if (c.second)
      EXPECT_GT(h, 0) << c.first;
    else
      EXPECT_EQ(h, -2) << c.first;
  }
  const char* text = nullptr;
  EXPECT_EQ(zelvar3_open(nullptr, kTimeout, &text), -2);
}

// The port plays no part in the match: the configuration names none, yet port 4000 opens. The
// other address is well formed, so it gets 0 and not -2.
TEST_F(Connections, AConfiguredAddressIsTheOnlyOneThatAnswers) {
  reset({{"address", "127.0.0.20"}});
  const char* text = nullptr;
  EXPECT_EQ(zelvar3_open("127.0.0.21", kTimeout, &text), 0);
  EXPECT_GT(zelvar3_open("127.0.0.20:4000", kTimeout, &text), 0);
}

// A register that does not answer keeps the caller for connect_ms, never
// beyond the call's time-out.
TEST_F(Connections, AnOpenThatFindsNoRegisterWaitsConnectMs) {
  reset({{"connect_ms", 300}});
  zelvar3emu_offline(1);
  const char* text = nullptr;
  // The wait is the smaller of connect_ms and the time-out: 300 ms with the long one, 100 ms with
  // the short one. The explicit uint16_t gives both pairs the same type, which the list needs.
  for (const auto& c : {std::make_pair(kTimeout, 300), std::make_pair(std::uint16_t{100}, 100)}) {
    // A steady clock, so a change of the system time cannot distort the measured wait.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(zelvar3_open("127.0.0.20", c.first, &text), 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_GE(ms.count(), c.second) << "time-out " << c.first;
    // Only the short case has an upper bound; it shows that the wait ended at the time-out and did
    // not run on to connect_ms.
    if (c.second < 300) {
      EXPECT_LT(ms.count(), 300) << "no wait beyond the time-out";
    }
  }
  zelvar3emu_offline(0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_GT(zelvar3_open("127.0.0.20", kTimeout, &text), 0);
  // With connect_ms still at 300, finishing sooner shows that the delay applies only when no
  // register answers.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300)) << "a register that answers";
}

TEST_F(Connections, HandlesAreDistinctAndCloseIndependently) {
  int second = zemu_client::open_entered();
  // Handles grow, so the later connection has the larger number. The last check shows that closing
  // it left the first one working.
  ASSERT_GT(second, handle);
  EXPECT_EQ(zelvar3_close(second), 0);
  EXPECT_EQ(zelvar3_close(second), -1);
  EXPECT_EQ(call(zelvar3_get_info).result, 0);
}

TEST_F(Connections, FiscalModeIsEnteredOnceAndLeftOnce) {
  // Entering again and leaving twice are answered 3/101: already in that mode.
  Answer again = call(zelvar3_fremu_enter);
  // Comparing pairs checks both codes in one step and prints both when they differ. The fixture's
  // handle is already in fiscal mode, so even the first enter here is refused.
  EXPECT_EQ(std::make_pair(again.response(), again.extended()), std::make_pair(3, 101));
  Answer left = call(zelvar3_fremu_exit);
  EXPECT_EQ(left.response(), 0);
  Answer twice = call(zelvar3_fremu_exit);
  EXPECT_EQ(std::make_pair(twice.response(), twice.extended()), std::make_pair(3, 101));
  Answer refused = run(zelvar3_fremu_open_shift, {{"user_name", "A"}});
  // Outside fiscal mode the export itself still works; it is the register that refuses the shift
  // with 3/113.
  EXPECT_EQ(std::make_pair(refused.response(), refused.extended()), std::make_pair(3, 113));
}

// The handle is open, so -2 can only concern the arguments. A missing place for the task number is
// refused just like one for the text, while the version call accepts null for all four numbers.
TEST_F(Connections, NullOutArgumentsAreRefused) {
  int task = 0;
  const char* text = nullptr;
  EXPECT_EQ(zelvar3_open("127.0.0.1", kTimeout, nullptr), -2);
  EXPECT_EQ(zelvar3_get_info(handle, kTimeout, nullptr), -2);
  EXPECT_EQ(zelvar3_fremu_report_x(handle, kTimeout, nullptr, &text), -2);
  EXPECT_EQ(zelvar3_fremu_open_shift(handle, kTimeout, &task, "{}", nullptr), -2);
  EXPECT_EQ(zelvar3_version(nullptr, nullptr, nullptr, nullptr), 0);
}

// A restart and an outage both drop every connection and keep the register:
// its shift, its numbers and a document it holds open.
TEST_F(Connections, ARestartOrAnOutageDropsEveryConnectionAndKeepsTheRegister) {
  // drop cuts the connections and back makes the register reachable again. A restart needs no
  // second step, so its back is empty. event is the name under which the journal records the drop.
  struct Case {
    const char* name;
    std::function<void()> drop, back;
    const char* event;
  };
  const Case cases[] = {
      {"restart", [] { zelvar3emu_restart(); }, [] {}, "zelvar3emu_restart"},
      {"offline", [] { zelvar3emu_offline(1); }, [] { zelvar3emu_offline(0); }, "zelvar3emu_offline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset({{"task_polls", 1}});
    const int second = zemu_client::open_entered();
    open_shift();
    open_doc(0);
    ASSERT_EQ(add_item(450000).response(), 0);
    // The whole fiscal state is kept for comparison, so a change in any of its fields across the
    // drop would fail the test.
    const json before = fdstate();
    int running = 0;
    const char* text = nullptr;
    // Started but not queried, so its result is still uncollected when the connection goes.
    ASSERT_EQ(zelvar3_fremu_report_x(handle, kTimeout, &running, &text), 0);
    ASSERT_GT(running, 0);
    // Cleared just before the drop, which makes the drop the first entry checked at the end.
    zelvar3emu_clear_journal();

    c.drop();
    for (int h : {handle, second})
      for (const auto& e : handle_exports()) EXPECT_EQ(e.second(h), -1) << e.first << " with handle " << h;
    // While offline, a new open finds nothing. Once the register is back, the old handle must stay
    // dead and not come to life again.
    if (std::string(c.name) == "offline") {
      EXPECT_EQ(zelvar3_open("127.0.0.20", kTimeout, &text), 0) << "no register answers";
      c.back();
      for (const auto& e : handle_exports()) EXPECT_EQ(e.second(handle), -1) << e.first << " after the outage";
    }

    handle = zemu_client::open_entered();
    // Since numbers are not reused, a caller still holding an old handle cannot reach somebody
    // else's new connection.
    ASSERT_GT(handle, second) << "a new connection gets a handle never given before";
    EXPECT_EQ(fdstate(), before);
    // The lambda fixes the task number at 1, which gives the query the same three arguments as the
    // exports that call takes.
    Answer task = zemu_client::call([](int h, uint16_t t, const char** a) { return zelvar3_fremu_query(h, t, 1, a); },
                                    handle);
    EXPECT_EQ(std::make_pair(task.response(), task.extended()), std::make_pair(3, 106))
        << "the old connection's task went with it";
    Answer refused = run(zelvar3_fremu_open_doc, {{"user_name", "Кассир"}, {"doc_kind", 0}, {"taxcode", 1}});
    EXPECT_EQ(std::make_pair(refused.response(), refused.extended()), std::make_pair(3, 113))
        << "the document is still open";
    // Cancelling succeeds only because the document survived, and it clears the way for the new
    // one opened next.
    EXPECT_EQ(run(zelvar3_fremu_cancel_doc).response(), 0);
    open_doc(0);

    const json entries = journal();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0]["export"], c.event);
    // The drop comes from no connection, so it is recorded under handle 0.
    EXPECT_EQ(entries[0]["handle"], 0);
  }
}

// The register holds one document, opened by one connection: only that one
// adds to it and closes it, another's opening is refused, and any connection
// cancels it (as a technician's tool does). A cancel with nothing open
// answers "already so" (3/101), not a refusal. A restart leaves the document
// open with no connection of its own. The journal names each call's handle.
TEST_F(Connections, OneDocumentOfOneConnectionThatAnyConnectionCancels) {
  open_shift();
  const int other = zemu_client::open_entered();
  ASSERT_GT(other, handle);
  const json sale = {{"user_name", "Кассир"}, {"doc_kind", 0}, {"taxcode", 1}};
  const json item = {{"name", "Хлеб"}, {"price", 450000}, {"quant", 10000}, {"tax_id", 3}, {"dept_id", 1}};
  const json pay = {{"cash", 450000}};
  auto step = [](int h, zemu_client::TaskWithRequest f, const json& request) {
    const Answer a = zemu_client::run(f, h, request);
    return std::make_pair(a.response(), a.extended());
  };
  auto cancel = [](int h) {
    const Answer a = zemu_client::run(zelvar3_fremu_cancel_doc, h);
    return std::make_pair(a.response(), a.extended());
  };
  const std::pair<int, int> ok{0, 0}, refused{3, 113}, noneOpen{3, 101};
  zelvar3emu_clear_journal();
  EXPECT_EQ(step(handle, zelvar3_fremu_open_doc, sale), ok);
  EXPECT_EQ(step(other, zelvar3_fremu_open_doc, sale), refused) << "another connection's opening";
  EXPECT_EQ(step(other, zelvar3_fremu_add_item, item), refused) << "another connection adds nothing";
  EXPECT_EQ(step(other, zelvar3_fremu_close_doc, pay), refused) << "nor closes it";
  EXPECT_EQ(step(handle, zelvar3_fremu_add_item, item), ok);
  EXPECT_EQ(cancel(other), ok) << "any connection cancels";
  EXPECT_EQ(cancel(other), noneOpen);
  EXPECT_EQ(cancel(handle), noneOpen);
  EXPECT_EQ(fdstate()["fd_last_doc"], 2) << "nothing printed but the shift's opening";

  // A journal entry per call, each with the handle it came on.
  std::vector<int> handles;
  for (const json& e : journal())
    if (e["export"] != "zelvar3_fremu_query") handles.push_back(e["handle"].get<int>());
  EXPECT_EQ(handles, (std::vector<int>{handle, other, other, other, handle, other, other, handle, handle}));

  // The document outlives its connection's restart; no connection owns it then.
  EXPECT_EQ(step(other, zelvar3_fremu_open_doc, sale), ok);
  zelvar3emu_restart();
  handle = zemu_client::open_entered();
  EXPECT_EQ(step(handle, zelvar3_fremu_open_doc, sale), refused);
  EXPECT_EQ(step(handle, zelvar3_fremu_add_item, item), refused);
  EXPECT_EQ(cancel(handle), ok);
  EXPECT_EQ(step(handle, zelvar3_fremu_open_doc, sale), ok);
  EXPECT_EQ(step(handle, zelvar3_fremu_add_item, item), ok);
  EXPECT_EQ(step(handle, zelvar3_fremu_close_doc, pay), ok);
}

// A register shared through its state file: what one process changed is seen
// by the next call of another, handles are counted across them, and a
// restart ends every process's connections. A second reset with the same
// file stands in for the other process (its connections are its own).
TEST_F(Connections, ASharedRegisterIsOneRegisterForEveryProcess) {
  const std::string path = std::string(EMULATOR_TEST_DIR) + "/shared-register.json";
  std::remove(path.c_str());
  const json shared = {{"state_file", path}, {"shared", true}};
  reset(shared);
  open_shift();
  open_doc(0);
  const int first = handle;
  reset(shared);  // "the other process"
  EXPECT_GT(handle, first) << "handles are counted across processes";
  EXPECT_EQ(run(zelvar3_fremu_open_doc, {{"user_name", "Б"}, {"doc_kind", 0}, {"taxcode", 1}}).extended(), 113)
      << "the first process's document is open";

  // Another process's change in the file is what the next call finds.
  json saved = json::parse(std::ifstream(path), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  saved["register"]["document"]["open"] = false;
  saved["register"]["links"]["restarts"] = saved["register"]["links"]["restarts"].get<int>() + 1;
  { std::ofstream(path) << saved.dump(); }
  const char* text = nullptr;
  EXPECT_EQ(zelvar3_get_fdstate(handle, kTimeout, &text), -1) << "a restart by another process ended it";
  handle = zemu_client::open_entered();
  open_doc(0);
  ASSERT_EQ(add_item(450000).response(), 0);
  ASSERT_EQ(close_doc(450000).response(), 0);
  saved = json::parse(std::ifstream(path), nullptr, false);
  EXPECT_EQ(saved["register"]["drive"]["last_doc"], 3) << saved.dump();
  EXPECT_GT(saved["register"]["links"]["next_handle"].get<int>(), handle);
  reset();
}

}  // namespace
}  // namespace emutest
