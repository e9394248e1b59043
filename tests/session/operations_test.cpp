// The driver's operations called with typed arguments, as the
// component's method table calls them: every device operation refuses in one
// order (no library 7, then its identifier 3, or 9 when that text did not
// convert, then each argument 9) before any device call.
#include <gtest/gtest.h>

#include <functional>

#include "driver/connection.h"
#include "driver/device_operations.h"
#include "driver/receipts.h"
#include "driver/registration.h"
#include "driver/shift.h"
#include "driver/status.h"
#include "driver/text_document.h"
#include "support/device_till.h"

namespace {

using driver::Code;
using driver::Given;
using driver::Connection;
using driver::Text;

// An operation with the identifier and one of its arguments given as the case says.
struct Operation {
  const char* name;
  bool hasArgument;
  std::function<Code(Connection&, const Text& id, Given argument)> run;
};

const Operation kOperations[] = {
    {"Close", false, [](Connection& s, const Text& id, Given) { return driver::closeDevice(s, id); }},
    {"PrintXReport", false, [](Connection& s, const Text& id, Given) { return driver::printXReport(s, id); }},
    {"GetLineLength", false, [](Connection& s, const Text& id, Given) { return driver::getLineLength(s, id).code; }},
    {"GetDataKKT", false, [](Connection& s, const Text& id, Given) { return driver::getDataKKT(s, id).code; }},
    {"GetCurrentStatus", false, [](Connection& s, const Text& id, Given) { return driver::getCurrentStatus(s, id).code; }},
    {"ReportCurrentStatusOfSettlements", false,
     [](Connection& s, const Text& id, Given) { return driver::reportCurrentStatusOfSettlements(s, id).code; }},
    {"OperationFN, its type", true,
     [](Connection& s, const Text& id, Given g) { return driver::operationFDrive(s, id, {1, g}, {"<Table/>"}); }},
    {"OperationFN, its table", true,
     [](Connection& s, const Text& id, Given g) { return driver::operationFDrive(s, id, {1}, {"<Table/>", g}); }},
    {"OpenShift", true, [](Connection& s, const Text& id, Given g) { return driver::openShift(s, id, {"", g}).code; }},
    {"CloseShift", true, [](Connection& s, const Text& id, Given g) { return driver::closeShift(s, id, {"", g}).code; }},
    {"CashInOutcome, its parameters", true,
     [](Connection& s, const Text& id, Given g) { return driver::cashInOutcome(s, id, {"", g}, {10.0}).code; }},
    {"CashInOutcome, its amount", true,
     [](Connection& s, const Text& id, Given g) { return driver::cashInOutcome(s, id, {""}, {10.0, g}).code; }},
    {"ProcessCheck", true, [](Connection& s, const Text& id, Given g) { return driver::processCheck(s, id, {"", g}, nullptr).code; }},
    {"ProcessCorrectionCheck", true,
     [](Connection& s, const Text& id, Given g) { return driver::processCorrectionCheck(s, id, {"", g}).code; }},
    {"PrintTextDocument", true, [](Connection& s, const Text& id, Given g) { return driver::printTextDocument(s, id, {"", g}, nullptr); }},
};

TEST(Operations, RefuseInOrderLibraryIdentifierArgumentsBeforeAnyDeviceCall) {
  resetEmulator({{"serial", kTillSerial}});
  Connection unbound;
  Connection session;
  bindConnectionToEmulator(session);
  std::string id;
  ASSERT_EQ(driver::openDevice(session, [&](const std::string& given) { return id = given, true; }).code, 0);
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
  Connection session;
  bindConnectionToEmulator(session);
  std::string refused;
  const driver::Result<bool> dropped = driver::openDevice(session, [&](const std::string& id) { return refused = id, false; });
  EXPECT_EQ(dropped.code, 0);
  EXPECT_FALSE(dropped.value);
  EXPECT_EQ(driver::printXReport(session, {refused}), 3) << "a connection the host could not name is not kept";

  std::string taken;
  const driver::Result<bool> kept = driver::openDevice(session, [&](const std::string& id) { return taken = id, true; });
  EXPECT_EQ(kept.code, 0);
  EXPECT_TRUE(kept.value);
  EXPECT_EQ(driver::printXReport(session, {taken}), 0);
  EXPECT_EQ(driver::closeDevice(session, {taken}), 0);
}

}  // namespace
