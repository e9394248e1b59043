// A register that restarts or drops off the network while the host keeps its
// identifier: every device method goes on on a new connection, a receipt cut
// at any step is neither printed twice nor reported printed when it is not,
// and a register that is off answers at once and works again when it is back.
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "codes/result_codes.h"
#include "support/log_capture.h"
#include "method_scenarios.h"
#include "register_fixture.h"
#include "support/device_till.h"
#include "support/variants.h"

namespace {

using nlohmann::json;

// An out-argument as the host reads it.
std::string shown(const tVariant& v) {
  switch (v.vt) {
    case VTYPE_PWSTR: return "text " + textOf(v);
    case VTYPE_I4: return "i4 " + std::to_string(v.lVal);
    case VTYPE_EMPTY: return "empty";
    default: return "tag " + std::to_string(v.vt);
  }
}
std::vector<std::string> shown(const std::vector<tVariant>& values) {
  std::vector<std::string> out;
  for (const tVariant& v : values) out.push_back(shown(v));
  return out;
}

// A call as the register received it: export and request text.
std::vector<std::string> received(const json& journal, std::size_t from = 0) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < journal.size(); ++i)
    out.push_back(journal[i].value("export", "") + " " + journal[i]["request"].dump());
  return out;
}

int handleOf(const std::string& id) { return std::stoi(id.substr(6)); }

std::size_t countOf(const json& journal, const std::string& exportName) {
  std::size_t n = 0;
  for (const json& e : journal) n += e.value("export", "") == exportName;
  return n;
}

class Reconnection : public RegisterFixture {
 protected:
  // The log is this program's file before any component sets one up.
  void SetUp() override {
    log = std::make_unique<LogCapture>();
    RegisterFixture::SetUp();
  }
  std::unique_ptr<LogCapture> log;
  // The calls Open makes on a register: the reconnection makes the same.
  std::vector<std::string> openSteps() {
    freshRegister(true, true, false);
    EXPECT_TRUE(call(addin::kOpen, {out()}));
    return received(emulator().journal());
  }
  std::int64_t lastDocument() const { return registerState()["register"]["drive"]["last_doc"]; }
  // GetLastError's description (the component's language is English here).
  std::string description() {
    std::vector<tVariant> p(1, staleEmpty());
    tVariant r = staleEmpty();
    EXPECT_TRUE(component->CallAsFunc(addin::kGetLastError, &r, p.data(), 1));
    return p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
  }
  bool documentOpen() const { return registerState()["register"]["document"]["open"]; }
};

TEST_F(Reconnection, EveryDeviceMethodAnswersOnANewConnectionWithTheSameIdentifier) {
  const std::vector<std::string> opening = openSteps();
  ASSERT_FALSE(opening.empty());
  ASSERT_EQ(opening[0].rfind("zelvar3_open ", 0), 0u);
  int methods = 0;
  for (const Scenario& s : scenarios()) {
    if (!s.deviceOpen) continue;  // Open and DeviceTest make connections of their own
    if (s.method == addin::kClose) continue;  // ends a connection that is gone (CloseOnAConnectionThatIsGone)
    SCOPED_TRACE(s.name);
    freshRegister(s.fiscal, s.shiftOpen, true);
    std::vector<tVariant> cleanOuts;
    ASSERT_TRUE(call(s.method, s.args, &cleanOuts)) << "clean run, code " << code();
    const std::vector<std::string> clean = received(emulator().journal());

    freshRegister(s.fiscal, s.shiftOpen, true);
    emulator().restart();
    emulator().clearJournal();
    std::vector<tVariant> outs;
    EXPECT_TRUE(call(s.method, s.args, &outs)) << "code " << code();
    EXPECT_EQ(shown(outs), shown(cleanOuts));

    // The first call finds the handle gone; then Open's steps, one
    // zelvar3_open among them; then the method's calls on the new handle.
    const json seen = emulator().journal();
    ASSERT_EQ(seen.size(), 1 + opening.size() + clean.size()) << seen.dump(1);
    EXPECT_EQ(received(seen).front(), clean.front());
    EXPECT_EQ(seen[0]["handle"], handleOf(id));
    EXPECT_EQ(seen[0]["result"], -1);
    EXPECT_EQ(countOf(seen, "zelvar3_open"), 1u);
    const std::vector<std::string> all = received(seen);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.begin() + 1 + opening.size()), opening);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 1 + opening.size(), all.end()), clean);
    const int fresh = seen[1]["result"];
    EXPECT_NE(fresh, handleOf(id));
    for (std::size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i]["handle"], fresh) << i;

    // The host's identifier goes on naming the connection.
    if (s.method != addin::kClose) {
      emulator().clearJournal();
      EXPECT_TRUE(call(addin::kGetLineLength, {deviceId(), out()}));
      EXPECT_EQ(received(emulator().journal()), std::vector<std::string>{"zelvar3_get_info null"});
    }
    ++methods;
  }
  std::printf("reconnection: %d device methods answered as without the restart\n", methods);
}

// Where in a receipt's calls the register restarts, with each task polled
// twice: before the opening, after it, after each line, after the close
// request and between the close's polls.
TEST_F(Reconnection, AReceiptCutByARestartAtEachStepIsNeverPrintedTwiceNorReportedPrintedWhenItIsNot) {
  const json polled = {{"task_polls", 1}};
  freshRegister(true, true, true, polled);
  const std::int64_t first = lastDocument();
  std::vector<tVariant> cleanOuts;
  ASSERT_TRUE(call(addin::kProcessCheck, {deviceId(), text(""), text(kReceipt), out()}, &cleanOuts));
  const std::vector<JournalCall> steps = journalCalls();
  std::size_t closeAt = 0;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].exportName == "zelvar3_fremu_close_doc") closeAt = i;
  ASSERT_GT(closeAt, 0u);

  for (std::size_t at = 0; at < steps.size(); ++at) {
    SCOPED_TRACE("restart before " + steps[at].exportName + " #" + std::to_string(steps[at].occurrence));
    freshRegister(true, true, true, polled);
    emulator().inject({{"export", steps[at].exportName}, {"call", steps[at].occurrence}, {"restart", true}});
    std::vector<tVariant> outs;
    const bool told = call(addin::kProcessCheck, {deviceId(), text(""), text(kReceipt), out()}, &outs);
    const bool printed = lastDocument() == first + 1;
    EXPECT_LE(lastDocument(), first + 1) << "printed twice";
    if (at == 0) {
      // Nothing had reached the register: the receipt runs on the new connection.
      EXPECT_TRUE(told) << "code " << code();
      EXPECT_EQ(shown(outs), shown(cleanOuts));
    } else {
      EXPECT_FALSE(told);
      EXPECT_EQ(codes::kInvalidDeviceId, code());
      // The register did the close once its request was taken.
      EXPECT_EQ(printed, at > closeAt);
      // A close cut after its request was taken is looked up on the new
      // connection: the cashier is told the document the register printed.
      const std::string told = description();
      const std::string printedAs = "printed as fiscal document " + std::to_string(first + 1) + ",";
      EXPECT_EQ(at > closeAt, told.find(printedAs) != std::string::npos) << told;
      EXPECT_EQ(std::string::npos, told.find("may have been printed")) << told;
      // One whose close found the connection gone is cancelled on the new
      // one: not printed, as the cancel proves.
      EXPECT_EQ(at == closeAt, told.find("was not printed") != std::string::npos) << told;
    }
    EXPECT_FALSE(documentOpen()) << "the new connection's cancel closes what the cut left open";

    // The next receipt prints with the same identifier and no Open, and
    // cancels nothing: the reconnection settled what the cut left.
    emulator().clearJournal();
    const std::int64_t before = lastDocument();
    EXPECT_TRUE(call(addin::kProcessCheck, {deviceId(), text(""), text(kReceipt), out()}, &outs));
    EXPECT_EQ(lastDocument(), before + 1);
    EXPECT_EQ(countOf(emulator().journal(), "zelvar3_open"), 0u);
    EXPECT_EQ(emulator().journal()[0]["export"], "zelvar3_fremu_open_doc");
  }
}

TEST_F(Reconnection, TheRegisterOffAnswersAtOnceAndTheNextCallAfterItsReturnWorks) {
  // A library waits a while for a register that does not answer.
  constexpr int kConnectMs = 1000;
  freshRegister(true, true, true, {{"connect_ms", kConnectMs}});
  const int old = handleOf(id);
  emulator().offline(true);
  emulator().clearJournal();

  // One connection attempt, no poll: 3 at once.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(call(addin::kPrintXReport, {deviceId(), text("")}));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(codes::kInvalidDeviceId, code());
  EXPECT_EQ(received(emulator().journal()),
            (std::vector<std::string>{"zelvar3_fremu_report_x null", "zelvar3_open \"127.0.0.1\""}));
  EXPECT_EQ(emulator().journal()[1]["result"], 0);
  EXPECT_GE(ms, kConnectMs);
  EXPECT_LT(ms, 2 * kConnectMs) << "one connection attempt and no poll wait";
  std::printf("register off: PrintXReport answered %d after %zu device calls in %.1f ms "
              "(zelvar3_open waits %d ms for no answer)\n",
              code(), emulator().journal().size(), ms, kConnectMs);

  // Still off: the next call tries again, and only that.
  emulator().clearJournal();
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  EXPECT_EQ(codes::kInvalidDeviceId, code());
  EXPECT_EQ(received(emulator().journal()), std::vector<std::string>{"zelvar3_open \"127.0.0.1\""});

  // Back: the next receipt connects and prints, with no Close and no Open.
  emulator().offline(false);
  emulator().clearJournal();
  const auto returned = std::chrono::steady_clock::now();
  std::vector<tVariant> outs;
  EXPECT_TRUE(call(addin::kProcessCheck, {deviceId(), text(""), text(kReceipt), out()}, &outs)) << "code " << code();
  const double printedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - returned).count();
  const json back = emulator().journal();
  EXPECT_EQ(countOf(back, "zelvar3_open"), 1u);
  EXPECT_EQ(countOf(back, "zelvar3_fremu_close_doc"), 1u);
  EXPECT_EQ(back.back()["export"], "zelvar3_fremu_query");
  const int fresh = back[0]["result"];
  // The same receipt on a connection that was never lost, for comparison.
  emulator().clearJournal();
  const auto kept = std::chrono::steady_clock::now();
  EXPECT_TRUE(call(addin::kProcessCheck, {deviceId(), text(""), text(kReceipt), out()}, &outs));
  const double keptMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kept).count();
  std::printf("register back: the next receipt printed %.2f ms after its return (%zu device calls; "
              "on a kept connection %.2f ms, %zu calls)\n",
              printedMs, back.size(), keptMs, emulator().journal().size());
  emulator().clearJournal();
  EXPECT_TRUE(call(addin::kClose, {deviceId()})) << "Close closes the current connection";
  EXPECT_EQ(emulator().journal().back()["export"], "zelvar3_close");
  EXPECT_EQ(emulator().journal().back()["handle"], fresh);

  const std::vector<std::string> said = log->messages("AddInZelvar::reconnect");
  EXPECT_EQ(said, (std::vector<std::string>{
                      "connection " + std::to_string(old) + " gone; new connection 0, code 5",
                      "connection " + std::to_string(old) + " gone; new connection 0, code 5",
                      "connection " + std::to_string(old) + " gone; new connection " + std::to_string(fresh) +
                          ", code 0"}));
}

TEST_F(Reconnection, AnotherRegisterAtTheAddressGivesTwoUntilTheRightOneIsBack) {
  freshRegister(true, true, true);
  const json other = {{"serial", "0099999999"}, {"time", 1766397600}, {"state_file", statePath}};
  emulator().reset(other);  // another register answers, the old connection is gone
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  EXPECT_EQ(codes::kWrongSerialNumber, code());
  const json journal = emulator().journal();
  EXPECT_EQ(journal.back()["export"], "zelvar3_close") << "the other register's connection is closed";
  EXPECT_EQ(countOf(journal, "zelvar3_open"), 1u);

  emulator().reset({{"serial", kTillSerial}, {"time", 1766397600}, {"state_file", statePath}});
  EXPECT_TRUE(call(addin::kGetLineLength, {deviceId(), out()})) << "code " << code();
}

// A library of a version Open refuses (response 7) refuses the reconnection
// the same way: 8, not 3.
TEST_F(Reconnection, AnIncompatibleLibraryGivesEightAsOpenDoes) {
  freshRegister(true, true, false);
  emulator().inject({{"export", "zelvar3_open"}, {"call", 1}, {"patch", {{"response", 7}}}});
  EXPECT_TRUE(call(addin::kOpen, {out()}) == false);
  EXPECT_EQ(codes::kIncompatibleVersion, code());

  freshRegister(true, true, true);
  emulator().restart();
  emulator().inject({{"export", "zelvar3_open"}, {"patch", {{"response", 7}}}});
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  EXPECT_EQ(codes::kIncompatibleVersion, code());
  EXPECT_FALSE(call(addin::kPrintXReport, {deviceId(), text("")}));  // connection lost: tried first
  EXPECT_EQ(codes::kIncompatibleVersion, code());
  emulator().clearFaults();
  EXPECT_TRUE(call(addin::kGetLineLength, {deviceId(), out()})) << "code " << code();
}

// Close of a connection that is gone drops its handle and answers true: no
// new connection is made only to be closed (no open, fiscal mode, cancel or
// state read), whether the exit finds it gone or it was lost before.
TEST_F(Reconnection, CloseOnAConnectionThatIsGone) {
  freshRegister(true, true, true);
  emulator().restart();
  emulator().clearJournal();
  EXPECT_TRUE(call(addin::kClose, {deviceId()})) << "code " << code();
  EXPECT_EQ(codes::kOk, code());
  const json seen = emulator().journal();
  ASSERT_EQ(received(seen), std::vector<std::string>{"zelvar3_fremu_exit null"});
  EXPECT_EQ(seen[0]["result"], -1);
  // The identifier is closed: it names nothing now.
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  EXPECT_EQ(codes::kInvalidDeviceId, code());

  freshRegister(true, true, true);
  emulator().offline(true);
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));  // lost, not made again
  emulator().clearJournal();
  EXPECT_TRUE(call(addin::kClose, {deviceId()})) << "code " << code();
  EXPECT_TRUE(emulator().journal().empty()) << emulator().journal().dump();
  emulator().offline(false);
  EXPECT_TRUE(call(addin::kOpen, {out()})) << "code " << code();
}

// However often the library refuses the handle, one host call connects once.
TEST_F(Reconnection, OneReconnectionPerHostCall) {
  freshRegister(true, true, true);
  emulator().inject({{"export", "zelvar3_get_info"}, {"result", -1}});
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  EXPECT_EQ(codes::kInvalidDeviceId, code());
  const json journal = emulator().journal();
  EXPECT_EQ(countOf(journal, "zelvar3_open"), 1u);
  EXPECT_EQ(countOf(journal, "zelvar3_get_info"), 2u);
  EXPECT_EQ(journal.back()["export"], "zelvar3_get_info");

  // The next call starts with its own reconnection, then gives up the same way.
  emulator().clearJournal();
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  EXPECT_EQ(countOf(emulator().journal(), "zelvar3_open"), 1u);
  EXPECT_EQ(countOf(emulator().journal(), "zelvar3_get_info"), 1u);

  emulator().clearFaults();
  EXPECT_TRUE(call(addin::kGetLineLength, {deviceId(), out()}));
}

// Done leaves the connection the identifier is bound to now, and a lost
// one has nothing left to close.
TEST_F(Reconnection, DoneClosesTheCurrentConnection) {
  freshRegister(true, true, true);
  emulator().restart();
  emulator().clearJournal();
  ASSERT_TRUE(call(addin::kGetLineLength, {deviceId(), out()}));
  const int fresh = emulator().journal()[1]["result"];
  emulator().clearJournal();
  component->Done();
  const json left = emulator().journal();
  ASSERT_EQ(received(left), (std::vector<std::string>{"zelvar3_fremu_exit null", "zelvar3_close null"}));
  EXPECT_EQ(left[0]["handle"], fresh);
  EXPECT_EQ(left[1]["handle"], fresh);

  freshRegister(true, true, true);
  emulator().offline(true);
  EXPECT_FALSE(call(addin::kGetLineLength, {deviceId(), out()}));
  emulator().clearJournal();
  component->Done();
  EXPECT_TRUE(emulator().journal().empty()) << emulator().journal().dump();
}

}  // namespace
