// What every handler does when a device call fails, when the identifier names
// another device, when the library is not loaded and when the host's memory
// refuses the result.
#include <functional>
#include <string>

#include "support/small_stack_thread.h"
#include "till_fixture.h"

namespace {

class DeviceFailure : public Till {
 protected:
  // Calls the method the way the host would; the out-argument, if any, in `out`.
  bool run(const std::string& method, const std::string& deviceId, tVariant& out) {
    const bool withDocument = method != "CashInOutcome" && method != "OperationFN" && method != "GetDataKKT";
    std::vector<tVariant> p;
    if (method == "GetDataKKT") {
      p = {text(deviceId), emptyValue()};
    } else if (method == "CashInOutcome") {
      tVariant amount{};
      amount.vt = VTYPE_R8;
      amount.dblVal = -12.5;
      p = {text(deviceId), text(""), amount};
    } else if (method == "OperationFN") {
      p = {text(deviceId), i4(operationType), text(R"(<T KKTNumber="1" INN="7700000001" TaxationSystems="0"/>)")};
    } else {
      p = {text(deviceId), text(""), emptyValue()};
    }
    const bool ok = call(method.c_str(), p);
    out = withDocument ? p[2] : method == "GetDataKKT" ? p[1] : emptyValue();
    return ok;
  }
  int operationType = 1;
};

// The preparation a method needs for its call to succeed.
enum class Before { Nothing, OpenShift, CashInDrawer, Unregistered };

struct FailureCase {
  const char* method;
  int operationType;
  Before before;
  json fault;
  int code;
  int cancels;  // a document's, or a reconnection's
};

json result(const char* exportName, int value, int call = 1) {
  return {{"export", exportName}, {"call", call}, {"result", value}};
}
json finalRefusal(int extended, int call = 1) {
  return {{"export", "zelvar3_fremu_query"}, {"call", call}, {"patch", {{"response", 3}, {"extended", extended}}}};
}
json answer(const char* exportName, const char* text) {
  return {{"export", exportName}, {"call", 1}, {"text", text}};
}

TEST_F(DeviceFailure, EachDeviceCallOfEachHandler) {
  // Library result -5 is a protocol error (1); a refusal in a final poll
  // answer gives the code of its extended; an answer that is no JSON object
  // cannot be read (1); a read call answering response 7 is code 8.
  const FailureCase cases[] = {
      {"OpenShift", 0, Before::Nothing, result("zelvar3_fremu_open_shift", -5), 1, 0},
      {"OpenShift", 0, Before::Nothing, finalRefusal(113), 14, 0},
      {"OpenShift", 0, Before::Nothing, {{"export", "zelvar3_fremu_query"}, {"call", 1}, {"text", "[1]"}}, 1, 0},
      {"CloseShift", 0, Before::OpenShift, result("zelvar3_fremu_close_shift", -5), 1, 0},
      {"CloseShift", 0, Before::OpenShift, finalRefusal(113), 14, 0},
      // An opening without a clear refusal may have opened the document: one cancel.
      {"CashInOutcome", 0, Before::CashInDrawer, result("zelvar3_fremu_open_doc", -5), 1, 1},
      {"CashInOutcome", 0, Before::CashInDrawer, finalRefusal(113), 14, 0},
      {"CashInOutcome", 0, Before::CashInDrawer, result("zelvar3_fremu_close_doc", -5), 1, 1},
      {"CashInOutcome", 0, Before::CashInDrawer, finalRefusal(112, 2), 13, 1},
      {"GetCurrentStatus", 0, Before::Nothing, result("zelvar3_get_fdstate", -5), 1, 0},
      {"GetCurrentStatus", 0, Before::Nothing, answer("zelvar3_get_fdstate", "not json"), 1, 0},
      {"GetCurrentStatus", 0, Before::Nothing,
       {{"export", "zelvar3_get_fdstate"}, {"call", 1}, {"patch", {{"response", 7}}}}, 8, 0},
      {"ReportCurrentStatusOfSettlements", 0, Before::Nothing, result("zelvar3_fremu_report_state", -5), 1, 0},
      {"ReportCurrentStatusOfSettlements", 0, Before::Nothing, finalRefusal(113), 14, 0},
      {"GetDataKKT", 0, Before::Nothing, result("zelvar3_get_info", -5), 1, 0},
      {"GetDataKKT", 0, Before::Nothing, result("zelvar3_get_state", -5), 1, 0},
      {"GetDataKKT", 0, Before::Nothing, answer("zelvar3_get_state", R"({"response":0,"data":{"regnum":5}})"), 1, 0},
      // The library names no open device by the handle, even after the one
      // reconnection, which cancels nothing: no document of this till's is open.
      {"GetDataKKT", 0, Before::Nothing, {{"export", "zelvar3_get_fdstate"}, {"result", -1}}, 3, 0},
      {"OperationFN", 1, Before::Unregistered, result("zelvar3_fremu_registration", -5), 1, 0},
      {"OperationFN", 1, Before::Unregistered, finalRefusal(106), 9, 0},
      {"OperationFN", 2, Before::Nothing, finalRefusal(113), 14, 0},
      {"OperationFN", 3, Before::Nothing, result("zelvar3_fremu_close_archive", -8), 9, 0},
      {"OperationFN", 3, Before::Nothing, finalRefusal(113), 14, 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.fault.dump());
    resetDevice({{"fiscal", c.before != Before::Unregistered}});
    std::string ignored;
    if (c.before == Before::OpenShift || c.before == Before::CashInDrawer) {
      ASSERT_TRUE(callWithDocument("OpenShift", "", ignored));
    }
    if (c.before == Before::CashInDrawer) makeDocument(2, 1000000);
    emulator().clearJournal();
    emulator().inject(c.fault);
    operationType = c.operationType;
    tVariant out = emptyValue();
    EXPECT_FALSE(run(c.method, id, out));
    EXPECT_EQ(code(), c.code);
    EXPECT_EQ(out.vt, VTYPE_EMPTY) << "no result document";
    EXPECT_EQ(emulator().calls("zelvar3_fremu_cancel_doc").size(), static_cast<size_t>(c.cancels));
  }
}

// An answer nested 8,000 levels deep (16 KB) in each kind of answer a
// handler reads, with the log on, on a thread with a host thread's 1 MB stack.
TEST_F(DeviceFailure, DeepAnswersAreProtocolErrorsOnAOneMegabyteStack) {
  std::string deep = R"({"response":0,"data":)";
  for (int i = 0; i < 8000; ++i) deep += R"({"x":)";
  deep += "0" + std::string(8000, '}') + "}";
  const struct {
    const char* method;
    const char* exportName;
  } cases[] = {
      {"GetDataKKT", "zelvar3_get_info"},      {"GetDataKKT", "zelvar3_get_state"},
      {"GetDataKKT", "zelvar3_get_fdstate"},   {"GetCurrentStatus", "zelvar3_get_fdstate"},
      {"OpenShift", "zelvar3_fremu_open_shift"}, {"OpenShift", "zelvar3_fremu_query"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.exportName);
    resetDevice();
    emulator().inject(answer(c.exportName, deep.c_str()));
    LogCapture lines;
    bool ok = true;
    tVariant out = emptyValue();
    ASSERT_TRUE(runOnStackOf(kHostThreadStack, [&] { ok = run(c.method, id, out); }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(code(), 1);
    EXPECT_EQ(out.vt, VTYPE_EMPTY);
    EXPECT_EQ(std::vector<std::string>{"protocol error: answer nested deeper than 64 levels"},
              lines.messages("ZelvarResponse::ZelvarResponse"));
  }
}

const char* const kMethods[] = {"OpenShift",  "CloseShift",  "CashInOutcome",
                                "GetCurrentStatus", "ReportCurrentStatusOfSettlements",
                                "GetDataKKT", "OperationFN"};

TEST_F(DeviceFailure, AnotherDevicesIdentifierMakesNoDeviceCall) {
  const std::string other = "zelvar" + std::to_string(std::stoi(id.substr(6)) + 1);
  for (const char* method : kMethods) {
    for (const std::string& deviceId : {other, std::string("Zelvar") + id.substr(6), std::string("")}) {
      SCOPED_TRACE(std::string(method) + " " + deviceId);
      tVariant out = emptyValue();
      EXPECT_FALSE(run(method, deviceId, out));
      EXPECT_EQ(code(), 3);
      EXPECT_EQ(out.vt, VTYPE_EMPTY);
    }
  }
  EXPECT_TRUE(emulator().journal().empty()) << emulator().journal().dump();
}

TEST_F(DeviceFailure, WithoutTheLibraryEveryMethodAnswers7) {
  component = std::make_unique<AddInZelvar>();  // never initialised: nothing loaded
  component->setMemManager(&memory);
  for (const char* method : kMethods) {
    SCOPED_TRACE(method);
    tVariant out = emptyValue();
    EXPECT_FALSE(run(method, id, out));
    EXPECT_EQ(code(), 7);
  }
}

TEST_F(DeviceFailure, AResultTheHostCannotTakeIsFalseWithCode0) {
  std::string ignored;
  ASSERT_TRUE(callWithDocument("OpenShift", "", ignored));
  for (const char* method : {"GetCurrentStatus", "ReportCurrentStatusOfSettlements", "CloseShift", "GetDataKKT"}) {
    SCOPED_TRACE(method);
    memory.refuse = true;
    tVariant out = emptyValue();
    EXPECT_FALSE(run(method, id, out));
    memory.refuse = false;
    EXPECT_EQ(code(), 0);
    EXPECT_NE(out.vt, VTYPE_PWSTR);
  }
}

}  // namespace
