// The driver session's operations called with typed arguments, as the
// component's method table calls them: every device operation refuses in one
// order (no library 7, then its identifier 3, or 9 when that text did not
// convert, then each argument 9) before any device call.
#include <gtest/gtest.h>

#include <functional>

#include "driver/session.h"
#include "support/device_till.h"

namespace {

using driver::Code;
using driver::Given;
using driver::Session;
using driver::Text;

// An operation with the identifier and one of its arguments given as the case says.
struct Operation {
  const char* name;
  bool hasArgument;
  std::function<Code(Session&, const Text& id, Given argument)> run;
};

const Operation kOperations[] = {
    {"Close", false, [](Session& s, const Text& id, Given) { return s.closeDevice(id); }},
    {"PrintXReport", false, [](Session& s, const Text& id, Given) { return s.printXReport(id); }},
    {"GetLineLength", false, [](Session& s, const Text& id, Given) { return s.getLineLength(id).code; }},
    {"GetDataKKT", false, [](Session& s, const Text& id, Given) { return s.getDataKKT(id).code; }},
    {"GetCurrentStatus", false, [](Session& s, const Text& id, Given) { return s.getCurrentStatus(id).code; }},
    {"ReportCurrentStatusOfSettlements", false,
     [](Session& s, const Text& id, Given) { return s.reportCurrentStatusOfSettlements(id).code; }},
    {"OperationFN, its type", true,
     [](Session& s, const Text& id, Given g) { return s.operationFDrive(id, {1, g}, {"<Table/>"}); }},
    {"OperationFN, its table", true,
     [](Session& s, const Text& id, Given g) { return s.operationFDrive(id, {1}, {"<Table/>", g}); }},
    {"OpenShift", true, [](Session& s, const Text& id, Given g) { return s.openShift(id, {"", g}).code; }},
    {"CloseShift", true, [](Session& s, const Text& id, Given g) { return s.closeShift(id, {"", g}).code; }},
    {"CashInOutcome, its parameters", true,
     [](Session& s, const Text& id, Given g) { return s.cashInOutcome(id, {"", g}, {10.0}).code; }},
    {"CashInOutcome, its amount", true,
     [](Session& s, const Text& id, Given g) { return s.cashInOutcome(id, {""}, {10.0, g}).code; }},
    {"ProcessCheck", true, [](Session& s, const Text& id, Given g) { return s.processCheck(id, {"", g}, nullptr).code; }},
    {"ProcessCorrectionCheck", true,
     [](Session& s, const Text& id, Given g) { return s.processCorrectionCheck(id, {"", g}).code; }},
    {"PrintTextDocument", true, [](Session& s, const Text& id, Given g) { return s.printTextDocument(id, {"", g}, nullptr); }},
};

TEST(Operations, RefuseInOrderLibraryIdentifierArgumentsBeforeAnyDeviceCall) {
  resetEmulator({{"serial", kTillSerial}});
  Session unbound;
  Session session;
  bindSessionToEmulator(session);
  std::string id;
  ASSERT_EQ(session.openDevice([&](const std::string& given) { return id = given, true; }).code, 0);
  const std::string otherId = "zelvar" + std::to_string(std::stoi(id.substr(6)) + 1);

  struct Case {
    const char* what;
    bool unboundSession;
    Text id;
    Given argument;
    bool needsArgument;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"no library, nothing else right", true, {"", Given::WrongKind}, Given::Unconvertible, false, 7},
      {"an identifier that did not convert", false, {"", Given::Unconvertible}, Given::WrongKind, false, 9},
      {"an identifier that is no text", false, {"", Given::WrongKind}, Given::Unconvertible, false, 3},
      {"an identifier of no open device", false, {otherId}, Given::Unconvertible, false, 3},
      {"an argument that did not convert", false, {id}, Given::Unconvertible, true, 9},
      {"an argument of the wrong kind", false, {id}, Given::WrongKind, true, 9},
  };
  for (const Operation& op : kOperations) {
    for (const Case& c : cases) {
      if (c.needsArgument && !op.hasArgument) continue;
      SCOPED_TRACE(std::string(op.name) + ": " + c.what);
      emulator().clearJournal();
      EXPECT_EQ(op.run(c.unboundSession ? unbound : session, c.id, c.argument), c.expected);
      EXPECT_TRUE(emulator().journal().empty()) << emulator().journal().dump();
    }
  }
}

TEST(Operations, OpenKeepsItsConnectionOnlyWhenTheHostTakesTheIdentifier) {
  resetEmulator({{"serial", kTillSerial}});
  Session session;
  bindSessionToEmulator(session);
  std::string refused;
  const driver::Result<bool> dropped = session.openDevice([&](const std::string& id) { return refused = id, false; });
  EXPECT_EQ(dropped.code, 0);
  EXPECT_FALSE(dropped.value);
  EXPECT_EQ(session.printXReport({refused}), 3) << "a connection the host could not name is not kept";

  std::string taken;
  const driver::Result<bool> kept = session.openDevice([&](const std::string& id) { return taken = id, true; });
  EXPECT_EQ(kept.code, 0);
  EXPECT_TRUE(kept.value);
  EXPECT_EQ(session.printXReport({taken}), 0);
  EXPECT_EQ(session.closeDevice({taken}), 0);
}

}  // namespace
