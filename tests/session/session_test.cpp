// Open, Close, DeviceTest, PrintXReport and GetLineLength through the host
// interface, with the device requests compared as the emulator received them.
#include <gtest/gtest.h>

#include "addin/method_table.h"
#include "support/device_till.h"

namespace {

using nlohmann::json;

using addin::kClose;
using addin::kDeviceTest;
using addin::kGetLineLength;
using addin::kOpen;
using addin::kPrintXReport;

// The journal as export names with their handles, oldest first.
std::vector<std::string> calls() {
  std::vector<std::string> out;
  // The handle is read with 0 as the default. Expected lists write zelvar3_open with 0, as the
  // connection has no handle until that call returns.
  for (const json& e : emulator().journal())
    out.push_back(e.value("export", "") + "(" + std::to_string(e.value("handle", 0)) + ")");
  return out;
}

// Builds the same text as calls(), so an expected journal is compared by plain string equality:
// name "zelvar3_close" and handle 5 give "zelvar3_close(5)".
std::string call(const char* exportName, int handle) {
  return std::string(exportName) + "(" + std::to_string(handle) + ")";
}

// Cuts the six characters of "zelvar" and parses the rest, so "zelvar12" gives 12. An empty
// identifier makes substr throw, so a failed open stops the test here and does not yield a false
// handle.
int handleOf(const std::string& id) { return std::stoi(id.substr(6)); }

// Sets only the tag and leaves the value as emptyValue() made it. It serves as an output
// parameter, where the tag tells which kind of number the host wants back.
tVariant numberValue(TYPEVAR tag) {
  tVariant v = emptyValue();
  v.vt = tag;
  return v;
}

}  // namespace

TEST(Session, IdentifierIsReadAsZelvarAndANumber) {
  DeviceTill till;
  const std::string id = till.open();
  ASSERT_FALSE(id.empty());
  const std::string h = id.substr(6);
  struct Case { std::string text; bool accepted; };
  // The cases are built around the live handle, so each differs from a valid identifier in one
  // respect. Adding 4294967296 keeps the low 32 bits equal to the handle: a parser that cut the
  // number to 32 bits would wrongly accept it.
  const Case cases[] = {
      {"zelvar" + h, true},
      {"zelvar+" + h, true},          // a sign
      {"zelvar " + h, true},          // blanks before the number
      {"zelvar\t\n" + h, true},
      {"zelvar0" + h, true},          // a leading zero
      {"zelvar" + h + "x", true},     // trailing text is ignored
      {"zelvar" + h + " 7", true},
      {"Zelvar" + h, false},          // letter case
      {"ZELVAR" + h, false},
      {" zelvar" + h, false},         // nothing before the prefix
      {"zelvar-" + h, false},
      {"zelvar" + std::to_string(handleOf(id) + 1), false},
      {"zelvar" + std::to_string(4294967296LL + handleOf(id)), false},  // beyond 32 bits
      {"zelvar99999999999999999999" + h, false},
      {"zelvar", false},
      {"zelvarx" + h, false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    emulator().clearJournal();
    // GetLineLength makes exactly one device request when the identifier is accepted, so the
    // journal's size shows whether a refusal came before the device was reached.
    EXPECT_EQ(till.withId(kGetLineLength, c.text, {numberValue(VTYPE_I4)}), c.accepted);
    EXPECT_EQ(till.lastError(), c.accepted ? 0 : 3);
    EXPECT_EQ(calls().size(), c.accepted ? 1u : 0u);
  }
}

TEST(Session, BeforeAnyOpenMinusOnePassesTheCheckAndTheLibraryRefusesIt) {
  DeviceTill till;
  emulator().clearJournal();
  EXPECT_FALSE(till.withId(kClose, "zelvar-1"));
  EXPECT_EQ(till.lastError(), 3);
  // Code 3 alone cannot tell a refused identifier from a refusal by the library. The single
  // journal entry does: -1 got past the check, and no zelvar3_close follows the failed exit.
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_fremu_exit", -1)}));
}

TEST(Session, OpenEntersFiscalModeAndCloseLeavesIt) {
  DeviceTill till;
  emulator().clearJournal();
  const std::string id = till.open();
  ASSERT_EQ(id.rfind("zelvar", 0), 0u);
  const int h = handleOf(id);
  // In fiscal mode, and nothing more: no document of this till's may be
  // open, and another client's is not this one's to cancel.
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_open", 0), call("zelvar3_fremu_enter", h)}));
  EXPECT_EQ(emulator().journal()[0].value("request", ""), "127.0.0.1");
  emulator().clearJournal();
  EXPECT_TRUE(till.withId(kClose, id));
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_fremu_exit", h), call("zelvar3_close", h)}));
  // Closed: the handle is 0, so the old identifier names nothing.
  emulator().clearJournal();
  EXPECT_FALSE(till.withId(kClose, id));
  EXPECT_EQ(till.lastError(), 3);
  EXPECT_TRUE(calls().empty());
}

TEST(Session, FremuEnterFailureClosesTheNewConnection) {
  struct Case { json patch; int code; };
  const Case cases[] = {
      {{{"response", 1}}, 1},
      {{{"response", 3}, {"extended", 110}}, 6},
      {{{"response", 7}}, 8},
      {{{"response", 3}, {"extended", 101}}, 0},  // already in fiscal mode: success
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch.dump());
    DeviceTill till;
    emulator().inject({{"export", "zelvar3_fremu_enter"}, {"call", 1}, {"patch", c.patch}});
    emulator().clearJournal();
    std::vector<tVariant> p(1, emptyValue());
    EXPECT_EQ(till.callBool(kOpen, p), c.code == 0);
    EXPECT_EQ(till.lastError(), c.code);
    const std::vector<std::string> journal = calls();
    if (c.code == 0) {
      EXPECT_EQ(journal.size(), 2u) << testing::PrintToString(journal);
      EXPECT_EQ(p[0].vt, VTYPE_PWSTR);
    } else {
      ASSERT_EQ(journal.size(), 3u) << testing::PrintToString(journal);
      EXPECT_EQ(journal[2].rfind("zelvar3_close(", 0), 0u) << journal[2];
      EXPECT_EQ(p[0].vt, VTYPE_EMPTY) << "no identifier handed over";
      // The state stayed "never opened".
      emulator().clearJournal();
      EXPECT_FALSE(till.withId(kClose, "zelvar1"));
      EXPECT_TRUE(calls().empty());
    }
  }
}

TEST(Session, WrongSerialNumberClosesAndHandsOutNothing) {
  // One differing last digit, an empty text and a trailing blank: the comparison is exact, and an
  // empty Serial is refused like any other mismatch, it does not turn the check off.
  for (const char* serial : {"0012345679", "", "0012345678 "}) {
    SCOPED_TRACE(serial);
    DeviceTill till;
    ASSERT_TRUE(till.setParameter("Serial", serial));
    emulator().clearJournal();
    std::vector<tVariant> p(1, emptyValue());
    EXPECT_FALSE(till.callBool(kOpen, p));
    EXPECT_EQ(till.lastError(), 2);
    EXPECT_EQ(p[0].vt, VTYPE_EMPTY);
    const std::vector<std::string> journal = calls();
    // Only open and close: the serial number is checked before fiscal mode is entered, so there is
    // no mode to leave. The handle is not compared, since no identifier came back to take it from.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].rfind("zelvar3_close(", 0), 0u);
  }
}

TEST(Session, FailedFremuExitKeepsTheDeviceOpen) {
  DeviceTill till;
  const std::string id = till.open();
  const int h = handleOf(id);
  // Only the first exit fails, which lets the second Close at the end of the test go through.
  emulator().inject({{"export", "zelvar3_fremu_exit"}, {"call", 1}, {"patch", {{"response", 1}}}});
  emulator().clearJournal();
  EXPECT_FALSE(till.withId(kClose, id));
  EXPECT_EQ(till.lastError(), 1);
  // After the failed exit the connection is not closed and the handle is kept. Otherwise the
  // identifier would stop working and the host could not try Close again.
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_fremu_exit", h)}));
  EXPECT_TRUE(till.withId(kGetLineLength, id, {numberValue(VTYPE_I4)})) << "still open";
  EXPECT_TRUE(till.withId(kClose, id)) << "a later Close succeeds";
}

TEST(Session, SecondOpenLeavesTheFirstConnection) {
  DeviceTill till;
  const std::string first = till.open();
  const int a = handleOf(first);
  emulator().clearJournal();
  const std::string second = till.open();
  ASSERT_FALSE(second.empty());
  const int b = handleOf(second);
  EXPECT_NE(a, b);
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_fremu_exit", a), call("zelvar3_close", a),
                                               call("zelvar3_open", 0), call("zelvar3_fremu_enter", b)}));
  EXPECT_FALSE(till.withId(kGetLineLength, first, {numberValue(VTYPE_I4)}));
  EXPECT_EQ(till.lastError(), 3);
  EXPECT_TRUE(till.withId(kGetLineLength, second, {numberValue(VTYPE_I4)}));
}

TEST(Session, OpenThatCannotHandOverTheIdentifierDropsItsConnection) {
  DeviceTill till;
  const std::string first = till.open();
  const int a = handleOf(first);
  emulator().clearJournal();
  till.memory.refuse = true;
  std::vector<tVariant> p(1, emptyValue());
  EXPECT_FALSE(till.callBool(kOpen, p));
  till.memory.refuse = false;
  EXPECT_EQ(p[0].vt, VTYPE_EMPTY);
  const std::vector<std::string> journal = calls();
  ASSERT_EQ(journal.size(), 6u);
  EXPECT_EQ(journal[0], call("zelvar3_fremu_exit", a));
  EXPECT_EQ(journal[1], call("zelvar3_close", a));
  const int b = emulator().journal()[3].value("handle", 0);
  EXPECT_EQ(journal[3], call("zelvar3_fremu_enter", b));
  EXPECT_EQ(journal[4], call("zelvar3_fremu_exit", b));
  EXPECT_EQ(journal[5], call("zelvar3_close", b));
  // No identifier names an open device now; a new Open works.
  EXPECT_FALSE(till.withId(kGetLineLength, "zelvar" + std::to_string(b), {numberValue(VTYPE_I4)}));
  EXPECT_EQ(till.lastError(), 3);
  EXPECT_FALSE(till.open().empty());
}

TEST(Session, DeviceTestLeavesTheOpenDeviceAlone) {
  DeviceTill till;
  const std::string id = till.open();
  const int a = handleOf(id);
  emulator().clearJournal();
  std::vector<tVariant> p(2, emptyValue());
  // A tag the method would not leave by chance if it wrote here, so finding it unchanged shows
  // that the parameter was not touched.
  p[1].vt = VTYPE_R8;
  ASSERT_TRUE(till.callBool(kDeviceTest, p));
  EXPECT_EQ(textOf(p[0]), std::string("Зельвар-К20 версия 3.1.12; зав.номер ") + kTillSerial);
  EXPECT_EQ(p[1].vt, VTYPE_R8) << "parameter 1 is not written";
  const std::vector<json> journal = emulator().journal();
  ASSERT_EQ(journal.size(), 2u);
  const int b = journal[1].value("handle", 0);
  EXPECT_NE(b, a);
  // The test uses a second connection of its own and closes it without entering fiscal mode, which
  // is why the first handle stays usable.
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_open", 0), call("zelvar3_close", b)}));
  EXPECT_TRUE(till.withId(kGetLineLength, id, {numberValue(VTYPE_I4)})) << "the open device is untouched";
}

TEST(Session, PrintXReportMapsTheTaskAnswer) {
  struct Case { json fault; int code; };
  // A fault on the report export fails the start of the task; a fault on zelvar3_fremu_query fails
  // its poll after the report was accepted. Both must reach the host as an error: extended 107 in
  // a poll gives 10, and a result of -1 gives 3.
  const Case cases[] = {
      {nullptr, 0},
      {{{"export", "zelvar3_fremu_report_x"}, {"patch", {{"response", 3}, {"extended", 114}}}}, 15},
      {{{"export", "zelvar3_fremu_report_x"}, {"patch", {{"response", 1}}}}, 1},
      {{{"export", "zelvar3_fremu_report_x"}, {"result", -1}}, 3},
      {{{"export", "zelvar3_fremu_query"}, {"patch", {{"response", 3}, {"extended", 107}}}}, 10},
      {{{"export", "zelvar3_fremu_query"}, {"patch", {{"response", 3}, {"extended", 110}}}}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault.dump());
    DeviceTill till;
    const std::string id = till.open();
    // Injected after open(), which polls zelvar3_fremu_query itself and could otherwise take the
    // fault meant for the report.
    if (!c.fault.is_null()) emulator().inject(c.fault);
    emulator().clearJournal();
    EXPECT_EQ(till.withId(kPrintXReport, id, {emptyValue()}), c.code == 0);
    EXPECT_EQ(till.lastError(), c.code);
    const std::vector<std::string> journal = calls();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], call("zelvar3_fremu_report_x", handleOf(id)));
  }
}

TEST(Session, LineLengthIsWrittenByTheHostsTag) {
  DeviceTill till;
  const std::string id = till.open();
  struct Case { TYPEVAR in; TYPEVAR out; };
  // Number tags are kept as the host set them; an empty or text parameter falls back to VTYPE_I4.
  const Case cases[] = {{VTYPE_I2, VTYPE_I2}, {VTYPE_I4, VTYPE_I4}, {VTYPE_R8, VTYPE_R8},
                        {VTYPE_UINT, VTYPE_UINT}, {VTYPE_EMPTY, VTYPE_I4}, {VTYPE_PWSTR, VTYPE_I4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    tVariant out = numberValue(c.in);
    ASSERT_TRUE(till.withId(kGetLineLength, id, {out}));
    // The call works on a copy of `out`, so the result is read from the till's record of the
    // parameters. Index 0 is the identifier.
    const tVariant& v = till.last[1];
    EXPECT_EQ(v.vt, c.out);
    // The value lies in a different union member for each tag, so it must be read through the one
    // that matches.
    switch (v.vt) {
      case VTYPE_I2: EXPECT_EQ(v.shortVal, 48); break;
      case VTYPE_R8: EXPECT_EQ(v.dblVal, 48.0); break;
      case VTYPE_UINT: EXPECT_EQ(v.llVal, 48); break;
      default: EXPECT_EQ(v.lVal, 48); break;
    }
  }
}

// The host is done with the component while a device is open: Done and the
// destruction leave fiscal mode and close the connection, as Close does.
TEST(Session, DoneAndDestructionCloseAnOpenDevice) {
  DeviceTill till;
  int h = handleOf(till.open());
  emulator().clearJournal();
  till.component->Done();
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_fremu_exit", h), call("zelvar3_close", h)}));
  emulator().clearJournal();
  // The first Done must also forget the handle; otherwise this call would send exit and close for
  // a connection already gone.
  till.component->Done();
  EXPECT_TRUE(calls().empty()) << "nothing is open any more";

  h = handleOf(till.open());
  emulator().clearJournal();
  // Destroyed without a Done before it, so the destructor alone has to release the device. The
  // till outlives the component.
  till.component.reset();
  EXPECT_EQ(calls(), (std::vector<std::string>{call("zelvar3_fremu_exit", h), call("zelvar3_close", h)}));
}
