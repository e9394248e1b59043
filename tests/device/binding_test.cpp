// The binding against the simulated register: every row of its mapping
// tables, driven through the emulator's fault injection.
#include <gtest/gtest.h>

#include <functional>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "support/emulator_control.h"
#include "support/log_capture.h"
#include "platform/utf.h"

namespace {

using nlohmann::json;
using namespace device;
using namespace codes;

// The leading zeros matter: the serial is text, and as a number it would become 12345678 and no
// longer match.
constexpr const char* kSerial = "0012345678";
constexpr const char* kConnection = "192.168.0.10";
// Put into an output text before a call. Finding it there afterwards shows that the call left the
// caller's text alone.
constexpr const char* kUnchanged = "unchanged";

// One emulator serves all tests in the program, so its faults and journal must be reset before
// each scenario.
EmulatorControl& emulator() { return EmulatorControl::instance(); }

// A text member of a journal entry; "" when it is null or missing.
std::string member(const json& entry, const char* name) {
  // A number or any other type also gives "", so a wrong type shows up as a failed comparison and
  // not as a json exception.
  const auto it = entry.find(name);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
    resetDevice();
    intf.load(emulator().path());
    // A fatal failure here keeps the test body from running; unbound, its calls would return
    // kLibraryNotLoaded and hide the real cause.
    ASSERT_TRUE(intf.loaded());
  }

  // Taken by value so that the serial and version can be added without touching the caller's
  // object. Both replace any the caller gave.
  void resetDevice(json config = json::object()) {
    config["serial"] = kSerial;
    config["version"] = "3.1.12";
    emulator().reset(config);
  }

  // A fresh device with one open connection in fiscal mode (as Open leaves
  // it) and an empty journal.
  std::int32_t freshConnection(json config = json::object(), bool enter = true) {
    resetDevice(std::move(config));
    const device::Reply opened = intf.open(kConnection, kSerial);
    EXPECT_EQ(kOk, opened.code);
    const std::int32_t handle = opened.handle;
    EXPECT_GT(handle, 0);
    if (enter) {
      EXPECT_EQ(kOk, intf.fremuEnter(handle).code);
    }
    emulator().clearJournal();
    return handle;
  }

  static std::size_t callCount(const char* exportName) {
    return emulator().calls(exportName).size();
  }

  ZelvarIntf intf;
};

TEST_F(Binding, VersionOfTheLibrary) {
  EXPECT_EQ("3.1.12", intf.version());
  // An object with no library answers with an empty text instead of calling an export it does not
  // have.
  ZelvarIntf unbound;
  EXPECT_EQ("", unbound.version());
}

TEST_F(Binding, OpenChecksSerialAndHandsOutHandle) {
  LogCapture log;
  const device::Reply opened = intf.open(kConnection, kSerial);
  ASSERT_EQ(kOk, opened.code);
  const std::int32_t handle = opened.handle;
  EXPECT_GT(handle, 0);
  const ZelvarResponseOpen answer(opened.text);
  EXPECT_EQ(kSerial, answer.serial.value);
  EXPECT_EQ("3.1.12", answer.version.value);
  EXPECT_EQ((std::vector<std::string>{kConnection, std::to_string(handle)}),
            log.messages("ZelvarIntf::open"));
  const auto opens = emulator().calls("zelvar3_open");
  ASSERT_EQ(1u, opens.size());
  EXPECT_EQ(kConnection, member(opens[0], "request"));
}

// The code and the fate of the handle are separate: kWrongSerialNumber leaves an open connection
// with the caller, while kProtocolError and kIncompatibleVersion do not.
struct OpenCase {
  const char* name;
  json fault;  // on the first zelvar3_open, or null
  const char* expectedSerial;
  int code;
  bool handedOut;  // the handle stays with the caller (who closes it)
};

TEST_F(Binding, OpenOutcomes) {
  const OpenCase cases[] = {
      {"library gives no handle", {{"result", 0}}, kSerial, kUnknownError, false},
      {"library fails", {{"result", -3}}, kSerial, kProtocolError, false},
      {"serial differs in case", nullptr, "0012345678X", kWrongSerialNumber, true},
      {"empty expected serial", nullptr, "", kWrongSerialNumber, true},
      {"response 1", {{"patch", {{"response", 1}}}}, kSerial, kProtocolError, false},
      {"response 7", {{"patch", {{"response", 7}}}}, kSerial, kIncompatibleVersion, false},
      {"answer without handle", {{"text", "garbage"}}, kSerial, kUnknownError, false},
      {"malformed status", {{"patch", {{"response", "0"}}}}, kSerial, kProtocolError, false},
      {"serial not a text", {{"patch", {{"data", {{"serial", 12345678}}}}}}, kSerial, kProtocolError,
       false},
      {"response 4 is not looked at", {{"patch", {{"response", 4}}}}, kSerial, kOk, true},
      {"no serial reported", {{"patch", {{"data", {{"serial", nullptr}}}}}}, kSerial,
       kWrongSerialNumber, true},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault["export"] = "zelvar3_open";
      fault["call"] = 1;
      emulator().inject(fault);
    }
    const device::Reply opened = intf.open(kConnection, c.expectedSerial);
    EXPECT_EQ(c.code, opened.code);
    const std::int32_t handle = opened.handle;
    const auto opens = emulator().calls("zelvar3_open");
    ASSERT_EQ(1u, opens.size());
    const int libraryHandle = opens[0].value("result", 0);
    const auto closes = emulator().calls("zelvar3_close");
    if (c.handedOut) {
      EXPECT_EQ(libraryHandle, handle);
      EXPECT_GT(handle, 0);
      EXPECT_TRUE(closes.empty());
    } else if (libraryHandle > 0) {
      // The binding ended the connection its failed answer came with.
      EXPECT_EQ(0, handle);
      ASSERT_EQ(1u, closes.size());
      EXPECT_EQ(libraryHandle, closes[0].value("handle", 0));
    } else {
      EXPECT_EQ(0, handle);  // no handle was given
      EXPECT_TRUE(closes.empty());
    }
    EXPECT_EQ(c.code == kOk ? member(opens[0], "answer") : "", opened.text);
  }
}

TEST_F(Binding, CloseResults) {
  const std::pair<json, int> cases[] = {
      {nullptr, kOk}, {-1, kInvalidDeviceId}, {-5, kUnknownError}, {2, kUnknownError}};
  for (const auto& [result, code] : cases) {
    SCOPED_TRACE(result.dump());
    const std::int32_t handle = freshConnection();
    if (!result.is_null())
      emulator().inject({{"export", "zelvar3_close"}, {"call", 1}, {"result", result}});
    EXPECT_EQ(code, intf.close(handle).code);
  }
  const std::int32_t handle = freshConnection();
  EXPECT_EQ(kOk, intf.close(handle).code);
  EXPECT_EQ(kInvalidDeviceId, intf.close(handle).code);  // the library knows it no more
}

// One fault on one export and the code it must give.
struct FaultCase {
  // The three kinds act at different depths: "result" replaces the export's return value, "patch"
  // changes single fields of the answer, and "text" replaces the whole answer.
  json fault;  // "result", "patch" or "text"; null: no fault
  int code;
};

std::string faultName(const FaultCase& c) { return c.fault.dump(); }

TEST_F(Binding, ReadCallsMapping) {
  const FaultCase cases[] = {
      {nullptr, kOk},
      {{{"result", -1}}, kInvalidDeviceId},
      {{{"result", -8}}, kProtocolError},
      {{{"result", 3}}, kProtocolError},
      {{{"patch", {{"response", 1}}}}, kProtocolError},
      {{{"patch", {{"response", 7}}}}, kIncompatibleVersion},
      {{{"patch", {{"response", 4}}}}, kWrongSerialNumber},
      {{{"patch", {{"response", 0}, {"extended", 55}}}}, kOk},
      {{{"patch", {{"response", 2}}}}, kInputParametersError},
      {{{"patch", {{"response", 3}, {"extended", 106}}}}, kInputParametersError},
      {{{"patch", {{"response", 3}, {"extended", 112}}}}, kNotEnoughMoney},
      {{{"patch", {{"response", 3}, {"extended", 114}}}}, kShiftAlreadyClosed},
      {{{"patch", {{"response", 3}, {"extended", 110}}}}, kOperationFails},
      {{{"patch", {{"response", 3}, {"extended", 101}}}}, kOperationFails},
      {{{"patch", {{"response", 9}}}}, kUnknownError},
      {{{"patch", {{"response", -1}}}}, kUnknownError},
      {{{"text", "{\"response\":"}}, kProtocolError},
      {{{"patch", {{"response", "1"}}}}, kProtocolError},
  };
  using Read = device::Reply (ZelvarIntf::*)(std::int32_t);
  const std::pair<const char*, Read> operations[] = {{"zelvar3_get_info", &ZelvarIntf::getInfo},
                                                     {"zelvar3_get_state", &ZelvarIntf::getState},
                                                     {"zelvar3_get_fdstate", &ZelvarIntf::getFdState}};
  for (const auto& [exportName, read] : operations) {
    for (const FaultCase& c : cases) {
      SCOPED_TRACE(std::string(exportName) + " " + faultName(c));
      const std::int32_t handle = freshConnection();
      if (!c.fault.is_null()) {
        json fault = c.fault;
        fault["export"] = exportName;
        emulator().inject(fault);
      }
      const device::Reply read1 = (intf.*read)(handle);
      EXPECT_EQ(c.code, read1.code);
      const auto calls = emulator().calls(exportName);
      ASSERT_EQ(1u, calls.size());
      EXPECT_EQ(handle, calls[0].value("handle", 0));
      EXPECT_EQ(c.code == kOk ? member(calls[0], "answer") : "", read1.text);
      EXPECT_EQ(c.code, (intf.*read)(handle).code);
    }
  }
}

TEST_F(Binding, EnterExitMapping) {
  const FaultCase cases[] = {
      {nullptr, kOk},
      {{{"patch", {{"response", 3}, {"extended", 101}}}}, kOk},
      {{{"patch", {{"response", 0}, {"extended", 55}}}}, kOk},
      {{{"patch", {{"response", 1}}}}, kProtocolError},
      {{{"patch", {{"response", 3}, {"extended", 110}}}}, kOperationFails},
      {{{"patch", {{"response", 3}, {"extended", nullptr}}}}, kOperationFails},
      {{{"patch", {{"response", 4}}}}, kWrongSerialNumber},
      {{{"patch", {{"response", 7}}}}, kIncompatibleVersion},
      {{{"patch", {{"response", 2}}}}, kUnknownError},
      {{{"patch", {{"response", -1}}}}, kUnknownError},
      {{{"result", -1}}, kInvalidDeviceId},
      {{{"result", -2}}, kProtocolError},
      {{{"text", "<xml/>"}}, kProtocolError},
  };
  using Call = device::Reply (ZelvarIntf::*)(std::int32_t);
  const std::pair<const char*, Call> operations[] = {{"zelvar3_fremu_enter", &ZelvarIntf::fremuEnter},
                                                     {"zelvar3_fremu_exit", &ZelvarIntf::fremuExit}};
  for (const auto& [exportName, call] : operations) {
    for (const FaultCase& c : cases) {
      SCOPED_TRACE(std::string(exportName) + " " + faultName(c));
      const bool exit = exportName == std::string("zelvar3_fremu_exit");
      const std::int32_t handle = freshConnection(json::object(), exit);
      if (!c.fault.is_null()) {
        json fault = c.fault;
        fault["export"] = exportName;
        emulator().inject(fault);
      }
      EXPECT_EQ(c.code, (intf.*call)(handle).code);
      EXPECT_EQ(1u, callCount(exportName));
    }
  }
}

// The first answer of a task; codes other than 0 end it before any poll.
TEST_F(Binding, TaskFirstAnswerMapping) {
  const FaultCase cases[] = {
      {nullptr, kOk},
      {{{"result", -1}}, kInvalidDeviceId},
      {{{"result", -8}}, kInputParametersError},
      {{{"result", -3}}, kProtocolError},
      {{{"result", 1}}, kProtocolError},
      {{{"patch", {{"response", 1}}}}, kProtocolError},
      {{{"patch", {{"response", 2}}}}, kInputParametersError},
      {{{"patch", {{"response", 3}, {"extended", 106}}}}, kInputParametersError},
      {{{"patch", {{"response", 3}, {"extended", 107}}}}, kShiftAlreadyOpen},
      {{{"patch", {{"response", 3}, {"extended", 108}}}}, kShiftTooLong},
      {{{"patch", {{"response", 3}, {"extended", 109}}}}, kPaymentParametersError},
      {{{"patch", {{"response", 3}, {"extended", 112}}}}, kNotEnoughMoney},
      {{{"patch", {{"response", 3}, {"extended", 113}}}}, kOperationNotAllowed},
      {{{"patch", {{"response", 3}, {"extended", 114}}}}, kShiftAlreadyClosed},
      {{{"patch", {{"response", 3}, {"extended", 110}}}}, kOperationFails},
      {{{"patch", {{"response", 3}, {"extended", 103}}}}, kOperationFails},
      {{{"patch", {{"response", 4}}}}, kWrongSerialNumber},
      {{{"patch", {{"response", 7}}}}, kIncompatibleVersion},
      {{{"text", "task started"}}, kProtocolError},
      // Any other status means the task was accepted: it is polled. (The
      // emulator drops a task it answered with a status other than 0, so the
      // poll's answer is set too.)
      {{{"patch", {{"response", 5}}}}, kOk},
      {{{"patch", {{"response", 0}, {"extended", 110}}}}, kOk},
      {{{"patch", {{"response", nullptr}, {"extended", nullptr}}}}, kOk},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(faultName(c));
    const std::int32_t handle = freshConnection();
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault["export"] = "zelvar3_fremu_report_state";
      emulator().inject(fault);
      emulator().inject({{"export", "zelvar3_fremu_query"},
                         {"text", R"({"response":0,"extended":0})"}});
    }
    const device::Reply reply = intf.callTask(handle, device::kFremuReportState);
    EXPECT_EQ(c.code, reply.code);
    const std::string& text = reply.text;
    EXPECT_EQ(1u, callCount("zelvar3_fremu_report_state"));
    EXPECT_EQ(c.code == kOk ? 1u : 0u, callCount("zelvar3_fremu_query"));
    if (c.code != kOk) {
      EXPECT_EQ("", text);
    }
  }
}

// The final answer of a task, from the poll.
TEST_F(Binding, TaskFinalAnswerMapping) {
  const FaultCase cases[] = {
      {nullptr, kOk},
      {{{"patch", {{"response", 0}, {"extended", 0}}}}, kOk},
      {{{"patch", {{"response", nullptr}, {"extended", nullptr}}}}, kOk},
      {{{"result", -1}}, kInvalidDeviceId},
      {{{"result", -8}}, kProtocolError},
      {{{"result", -2}}, kProtocolError},
      {{{"patch", {{"response", 1}}}}, kProtocolError},
      {{{"patch", {{"response", 7}}}}, kIncompatibleVersion},
      {{{"patch", {{"response", 4}}}}, kWrongSerialNumber},
      {{{"patch", {{"response", 3}, {"extended", 110}}}}, kOperationFails},
      {{{"patch", {{"response", 3}, {"extended", 107}}}}, kShiftAlreadyOpen},
      {{{"patch", {{"response", 3}, {"extended", 114}}}}, kShiftAlreadyClosed},
      {{{"patch", {{"response", 3}, {"extended", 106}}}}, kInputParametersError},
      {{{"patch", {{"response", 3}, {"extended", 108}}}}, kShiftTooLong},
      {{{"patch", {{"response", 3}, {"extended", 109}}}}, kPaymentParametersError},
      {{{"patch", {{"response", 3}, {"extended", 112}}}}, kNotEnoughMoney},
      {{{"patch", {{"response", 3}, {"extended", 113}}}}, kOperationNotAllowed},
      // Answers no row covers are failures, never success.
      {{{"patch", {{"response", 2}}}}, kInputParametersError},
      {{{"patch", {{"response", 0}, {"extended", 5}}}}, kUnknownError},
      {{{"patch", {{"response", 6}}}}, kUnknownError},
      {{{"patch", {{"response", -1}}}}, kUnknownError},
      {{{"text", "done"}}, kProtocolError},
      {{{"patch", {{"extended", "103"}}}}, kProtocolError},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(faultName(c));
    const std::int32_t handle = freshConnection();
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault["export"] = "zelvar3_fremu_query";
      emulator().inject(fault);
    }
    const device::Reply reply = intf.callTask(handle, device::kFremuReportState);
    EXPECT_EQ(c.code, reply.code);
    const std::string& text = reply.text;
    // A failed query or one answered with no JSON is asked again, three times.
    const bool lost = c.fault.contains("result") ? c.fault["result"] != -1
                                                 : c.fault.contains("text") && !json::accept(c.fault["text"].get<std::string>());
    const auto polls = emulator().calls("zelvar3_fremu_query");
    ASSERT_EQ(lost ? 4u : 1u, polls.size());
    EXPECT_EQ(c.code == kOk ? member(polls[0], "answer") : "", text);
  }
}

// A task's reply holds all the call told: how the task ended (done, refused
// in so many words so nothing was done, or unsure), the register's reason for
// a refusal, whether the first answer took the task, whether a call found the
// handle gone and whether the register was acted on with the handle known.
TEST_F(Binding, TaskReplyTellsHowItEnded) {
  using device::TaskEnd;
  const struct {
    const char* what;
    const char* exportName;  // where the fault goes (every call of it), or null
    json fault;
    ResultCode code;
    TaskEnd end;
    std::int32_t refusal;
    bool accepted, gone, acted;
  } rows[] = {
      {"done", nullptr, nullptr, kOk, TaskEnd::done, 0, true, false, true},
      {"handle gone at the start", "zelvar3_fremu_report_state", {{"result", -1}}, kInvalidDeviceId,
       TaskEnd::refused, 0, false, true, false},
      {"request not taken", "zelvar3_fremu_report_state", {{"result", -8}}, kInputParametersError,
       TaskEnd::refused, 0, false, false, true},
      {"refused by the first answer", "zelvar3_fremu_report_state",
       {{"patch", {{"response", 3}, {"extended", 107}}}}, kShiftAlreadyOpen, TaskEnd::refused, 107, false, false,
       true},
      {"a first answer that refuses in no words", "zelvar3_fremu_report_state", {{"patch", {{"response", 1}}}},
       kProtocolError, TaskEnd::unsure, 0, false, false, true},
      {"refused at its end", "zelvar3_fremu_query", {{"patch", {{"response", 3}, {"extended", 112}}}},
       kNotEnoughMoney, TaskEnd::refused, 112, true, false, true},
      {"handle gone while it ran", "zelvar3_fremu_query", {{"result", -1}}, kInvalidDeviceId, TaskEnd::unsure, 0,
       true, true, true},
      {"every answer of its end lost", "zelvar3_fremu_query", {{"result", -3}}, kProtocolError, TaskEnd::unsure,
       0, true, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::int32_t handle = freshConnection();
    if (row.exportName) {
      json fault = row.fault;
      fault["export"] = row.exportName;
      emulator().inject(fault);
    }
    const device::Reply reply = intf.callTask(handle, device::kFremuReportState);
    EXPECT_EQ(row.code, reply.code);
    EXPECT_EQ(row.end, reply.end);
    EXPECT_EQ(row.refusal, reply.refusal);
    EXPECT_EQ(row.accepted, reply.accepted);
    EXPECT_EQ(row.gone, reply.gone);
    EXPECT_EQ(row.acted, reply.acted);
    const auto polls = emulator().calls("zelvar3_fremu_query");
    EXPECT_EQ(row.code == kOk ? member(polls.back(), "answer") : "", reply.text);
    emulator().clearFaults();
  }
}

// Reads, fiscal mode and close: a handle gone is told, and only fiscal mode
// acts on the register. Close is called for a handle that may be gone.
TEST_F(Binding, CallReplyTellsTheHandleGoneAndWhetherItActed) {
  using Call = device::Reply (*)(ZelvarIntf&, std::int32_t);
  const struct {
    const char* exportName;
    Call call;
    bool acts;
    bool tellsGone;
  } rows[] = {
      {"zelvar3_get_fdstate", [](ZelvarIntf& i, std::int32_t h) { return i.getFdState(h); }, false, true},
      {"zelvar3_fremu_enter", [](ZelvarIntf& i, std::int32_t h) { return i.fremuEnter(h); }, true, true},
      {"zelvar3_fremu_exit", [](ZelvarIntf& i, std::int32_t h) { return i.fremuExit(h); }, true, true},
      {"zelvar3_close", [](ZelvarIntf& i, std::int32_t h) { return i.close(h); }, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.exportName);
    const device::Reply taken = row.call(intf, freshConnection());
    EXPECT_EQ(kOk, taken.code);
    EXPECT_FALSE(taken.gone);
    EXPECT_EQ(row.acts, taken.acted);
    const std::int32_t handle = freshConnection();
    emulator().inject({{"export", row.exportName}, {"result", -1}});
    const device::Reply gone = row.call(intf, handle);
    EXPECT_EQ(kInvalidDeviceId, gone.code);
    EXPECT_EQ(row.tellsGone, gone.gone);
    EXPECT_FALSE(gone.acted);
    EXPECT_EQ("", gone.text);
    emulator().clearFaults();
  }
}

// When the queries go out: polling_test.cpp.
TEST_F(Binding, RunningTaskIsPolledToItsEnd) {
  const std::int32_t handle = freshConnection({{"task_polls", 2}});
  const device::Reply reply = intf.callTask(handle, device::kFremuReportState);
  ASSERT_EQ(kOk, reply.code);
  const std::string& text = reply.text;
  const auto polls = emulator().calls("zelvar3_fremu_query");
  ASSERT_EQ(3u, polls.size());
  const ZelvarResponse running(member(polls[0], "answer"));
  EXPECT_EQ(3, running.response);
  EXPECT_EQ(103, running.extended);
  EXPECT_EQ(member(polls[2], "answer"), text);  // the last answer, not the first
  EXPECT_NE(member(emulator().calls("zelvar3_fremu_report_state")[0], "answer"), text);
}

TEST_F(Binding, RefusedTaskIsNotPolled) {
  const std::int32_t handle = freshConnection({{"task_polls", 2}});
  emulator().inject({{"export", "zelvar3_fremu_open_shift"}, {"result", -8}});
  EXPECT_EQ(kInputParametersError, intf.callTask(handle, device::kFremuOpenShift, "{}").code);
  EXPECT_EQ(0u, callCount("zelvar3_fremu_query"));
}

TEST_F(Binding, PollsTheTaskTheLibraryNamed) {
  const std::int32_t handle = freshConnection({{"task_polls", 1}});
  ASSERT_EQ(kOk, intf.callTask(handle, device::kFremuReportState).code);
  const auto started = emulator().calls("zelvar3_fremu_report_state");
  ASSERT_EQ(1u, started.size());
  const int task = started[0].value("task", 0);
  EXPECT_GT(task, 0);
  const auto polls = emulator().calls("zelvar3_fremu_query");
  ASSERT_EQ(2u, polls.size());
  for (const auto& poll : polls) {
    EXPECT_EQ(handle, poll.value("handle", 0));
    EXPECT_EQ(task, poll.value("task", -1));
  }
  // Every call that takes a time-out got the fixed one.
  for (const auto& entry : emulator().journal()) {
    if (entry.contains("timeout")) {
      EXPECT_EQ(kDeviceTimeout, entry["timeout"].get<int>());
    }
  }
}

// Every task reaches its own export, with its request where the export takes one.
TEST_F(Binding, TasksReachTheirExports) {
  using Task = std::pair<const char*, device::Export>;
  const Task withRequest[] = {
      {"zelvar3_fremu_open_shift", device::kFremuOpenShift},
      {"zelvar3_fremu_close_shift", device::kFremuCloseShift},
      {"zelvar3_fremu_open_doc", device::kFremuOpenDoc},
      {"zelvar3_fremu_add_item", device::kFremuAddItem},
      {"zelvar3_fremu_add_text", device::kFremuAddText},
      {"zelvar3_fremu_set_agent", device::kFremuSetAgent},
      {"zelvar3_fremu_close_doc", device::kFremuCloseDoc},
      {"zelvar3_fremu_print", device::kFremuPrint},
      {"zelvar3_fremu_print_doc", device::kFremuPrintDoc},
      {"zelvar3_fremu_registration", device::kFremuRegistration},
      {"zelvar3_fremu_close_archive", device::kFremuCloseArchive},
  };
  const Task withoutRequest[] = {
      {"zelvar3_fremu_cancel_doc", device::kFremuCancelDoc},
      {"zelvar3_fremu_report_x", device::kFremuReportX},
      {"zelvar3_fremu_report_state", device::kFremuReportState},
  };
  const std::string request = R"({"user_name":"Кассир"})";
  // The one call the task made, refused so that nothing is polled.
  const auto callOf = [&](const Task& task) {
    const std::int32_t handle = freshConnection();
    emulator().inject({{"export", task.first}, {"call", 1}, {"patch", {{"response", 7}}}});
    EXPECT_EQ(kIncompatibleVersion, intf.callTask(handle, task.second, request).code);
    EXPECT_EQ(1u, emulator().journal().size());
    const auto calls = emulator().calls(task.first);
    return calls.size() == 1 ? calls[0] : json();
  };
  for (const Task& task : withRequest) {
    SCOPED_TRACE(task.first);
    EXPECT_EQ(request, member(callOf(task), "request"));
  }
  for (const Task& task : withoutRequest) {
    SCOPED_TRACE(task.first);
    const json call = callOf(task);
    ASSERT_TRUE(call.is_object());
    EXPECT_TRUE(call["request"].is_null()) << call.dump();
  }
  // A slot that is no task reaches no export.
  const std::int32_t handle = freshConnection();
  EXPECT_EQ(kUnknownError, intf.callTask(handle, device::kGetInfo, request).code);
  EXPECT_EQ(kUnknownError, intf.callTask(handle, device::kExportCount, request).code);
  EXPECT_EQ(0u, emulator().journal().size());
}

TEST(BindingLoad, MissingFileLeavesItUnbound) {
  ZelvarIntf intf;
  const std::string missing = "no_such_zelvar3_library.so";
  LogCapture log;
  intf.load(platform::utf8ToUtf16(missing));
  EXPECT_FALSE(intf.loaded());
  const auto lines = log.messages("ZelvarIntf::load");
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("Search library in " + missing, lines[0]);
  const std::string prefix = "Load library error:";
  ASSERT_EQ(0u, lines[1].rfind(prefix, 0)) << lines[1];
  const std::string number = lines[1].substr(prefix.size());
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(std::string::npos, number.find_first_not_of("0123456789")) << lines[1];
  EXPECT_NE("0", number);

  // Nothing reaches a slot while unbound.
  EXPECT_EQ(kLibraryNotLoaded, intf.open(kConnection, kSerial).code);
  EXPECT_EQ(kLibraryNotLoaded, intf.getInfo(1).code);
  EXPECT_EQ(kLibraryNotLoaded, intf.callTask(1, device::kFremuReportX).code);
  EXPECT_EQ(kLibraryNotLoaded, intf.close(1).code);
}

TEST(BindingLoad, EmptyPathIsAPathThatNamesNoFile) {
  ZelvarIntf intf;
  LogCapture log;
  // An empty path is not a special case: it goes through the same search and leaves the same two
  // records as a wrong one.
  intf.load(platform::WideString());
  EXPECT_FALSE(intf.loaded());
  const auto lines = log.messages("ZelvarIntf::load");
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("Search library in ", lines[0]);
  // What follows the prefix is left open, as it depends on how the platform treats an empty name.
  EXPECT_EQ(0u, lines[1].rfind("Load library error:", 0)) << lines[1];
}

// Binding is all or nothing: one export not found leaves the object unloaded, so a loaded object
// has an address for each call it can make.
TEST(BindingLoad, LibraryWithoutOneExportIsNotBound) {
  const platform::WideString partial = libraryPath("ZELVAR3_PARTIAL");
  ASSERT_FALSE(partial.empty());
  ZelvarIntf intf;
  LogCapture log;
  intf.load(partial);
  EXPECT_FALSE(intf.loaded());
  const auto lines = log.messages("ZelvarIntf::load");
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(0u, lines[0].rfind("Search library in ", 0));
  // The file itself was loaded, so this record has no system error number.
  EXPECT_EQ("procedure not found", lines[1]);

  // Loading again starts over, here with a library that has them all.
  ASSERT_TRUE(emulator().available());
  // A failed load leaves the same object able to try again, unlike a successful one, which the
  // next test covers.
  intf.load(emulator().path());
  EXPECT_TRUE(intf.loaded());
}

TEST(BindingLoad, SecondLoadOfABoundObjectDoesNothing) {
  ASSERT_TRUE(emulator().available());
  ZelvarIntf intf;
  intf.load(emulator().path());
  ASSERT_TRUE(intf.loaded());
  // Created after the first load, so that records found here could come from the second load
  // alone.
  LogCapture log;
  // The partial library would turn loaded() false if this load took effect, so the checks can tell
  // that it was skipped.
  intf.load(libraryPath("ZELVAR3_PARTIAL"));
  EXPECT_TRUE(intf.loaded());
  EXPECT_TRUE(log.messages("ZelvarIntf::load").empty());
}

// A crash in the device library loses nothing logged before the call: the
// records are in the file when the library is entered.
TEST(BindingLog, RecordsReachTheFileBeforeTheLibraryIsCalled) {
  LogCapture log;
  const platform::WideString probe = libraryPath("ZELVAR3_LOG_PROBE");
  ASSERT_FALSE(probe.empty());
  ZelvarIntf intf;
  intf.load(probe);
  ASSERT_TRUE(intf.loaded());
  // The probe reads the file named by the connection text: this program's log.
  EXPECT_EQ(codes::kProtocolError, intf.open(DEVICE_TEST_LOG, kSerial).code);
  platform::ModuleHandle module = platform::loadModule(probe);
  ASSERT_NE(nullptr, module);
  const auto seen =
      reinterpret_cast<const char* (*)()>(platform::findSymbol(module, "probe_seen"));
  ASSERT_NE(nullptr, seen);
  const std::string text = seen();
  platform::freeModule(module);
  const std::string last = std::string("[ZelvarIntf::open@");
  const std::size_t at = text.rfind(last);
  ASSERT_NE(std::string::npos, at) << "the connection record is in the file";
  EXPECT_EQ(std::string("] ") + DEVICE_TEST_LOG + platform::kLineEnd,
            text.substr(text.find(']', at)));
  // After the call the library's answer is logged too.
  EXPECT_EQ((std::vector<std::string>{DEVICE_TEST_LOG, "-3"}), log.messages("ZelvarIntf::open"));
}

}  // namespace
