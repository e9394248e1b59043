#include "addin/method_table.h"

#include "addin/texts.h"

namespace addin {

namespace {
using driver::Session;
using C = HostCall;

// Each binding reads the host parameters its operation takes, in parameter
// order, and answers with the operation's code and output; the output goes
// into the parameter its row names.

Reply getDescription(Session& s, C& c) {
  const driver::DescriptionTexts texts{text(kTextDriverName), text(kTextDriverDescription)};
  return {codes::kOk, c.setOutput(s.getDescription(texts))};
}

Reply getParameters(Session& s, C& c) {
  const xml::SettingsCaptions captions{text(kTextSettingsPage), text(kTextSettingsGroup),
                                       text(kTextSerialCaption), text(kTextIpCaption)};
  return {codes::kOk, c.setOutput(s.getParameters(captions))};
}

Reply setParameter(Session& s, C& c) { return {codes::kOk, s.setParameter(c.text(0), c.text(1))}; }

Reply openDevice(Session& s, C& c) {
  const driver::Result<bool> opened = s.openDevice([&](const std::string& id) { return c.setOutput(id); });
  return {opened.code, opened.code == 0 && opened.value};
}

Reply closeDevice(Session& s, C& c) { return c.answer(s.closeDevice(c.text(0))); }
Reply deviceTest(Session& s, C& c) { return c.answer(s.deviceTest()); }
Reply getAdditionalActions(Session& s, C& c) { return {codes::kOk, c.setOutput(s.getAdditionalActions())}; }
Reply doAdditionalAction(Session&, C&) { return {codes::kOk, false}; }
Reply getDataKKT(Session& s, C& c) { return c.answer(s.getDataKKT(c.text(0))); }
Reply operationFN(Session& s, C& c) {
  return c.answer(s.operationFDrive(c.text(0), c.whole(1), c.document(2)));
}
Reply openShift(Session& s, C& c) { return c.answer(s.openShift(c.text(0), c.document(1))); }
Reply closeShift(Session& s, C& c) { return c.answer(s.closeShift(c.text(0), c.document(1))); }
// The context the row names for a method's logged package.
const char* packageContext(MethodId method) { return methodTable[method].package.context; }

// Parameter 1 is not read: no request depends on it.
Reply processCheck(Session& s, C& c) {
  return c.answer(s.processCheck(c.text(0), c.document(2), packageContext(kProcessCheck)));
}
Reply processCorrectionCheck(Session& s, C& c) {
  return c.answer(s.processCorrectionCheck(c.text(0), c.document(1)));
}
Reply printTextDocument(Session& s, C& c) {
  return c.answer(s.printTextDocument(c.text(0), c.document(1), packageContext(kPrintTextDocument)));
}
Reply cashInOutcome(Session& s, C& c) {
  return c.answer(s.cashInOutcome(c.text(0), c.document(1), c.amount(2)));
}
Reply printXReport(Session& s, C& c) { return c.answer(s.printXReport(c.text(0))); }
// The operation parameters (parameter 1) of the two status reports are not read.
Reply getCurrentStatus(Session& s, C& c) { return c.answer(s.getCurrentStatus(c.text(0))); }
Reply reportCurrentStatusOfSettlements(Session& s, C& c) {
  return c.answer(s.reportCurrentStatusOfSettlements(c.text(0)));
}
Reply getLineLength(Session& s, C& c) { return c.answer(s.getLineLength(c.text(0))); }

constexpr long none = kWritesNone;
}  // namespace

#define ADDIN_METHOD_ROW(id, russian, params, writes, answer, setsCode, bind, package) \
  {#id, russian, params, writes, Answer::answer, setsCode, bind, package},
constexpr std::array<MethodRow, kMethodCount> kRows = {{ADDIN_METHODS(ADDIN_METHOD_ROW)}};
#undef ADDIN_METHOD_ROW

// A bound row has its binding and the others none; a written parameter is
// one the method takes.
constexpr bool rowsConsistent() {
  for (const MethodRow& row : kRows) {
    if ((row.answer == Answer::Bound) != (row.bind != nullptr)) return false;
    if (row.writes != kWritesNone && (row.writes < 0 || row.writes >= row.params)) return false;
    const LoggedPackage& p = row.package;
    if ((p.param == kWritesNone) != (p.context == nullptr)) return false;
    if (p.context && (row.answer != Answer::Bound || p.param < 0 || p.param >= row.params || p.param == row.writes))
      return false;
  }
  return true;
}
static_assert(rowsConsistent(),
              "every bound row has a binding, writes a parameter it takes, and logs only a package it is given");

const std::array<MethodRow, kMethodCount> methodTable = kRows;

const MethodRow* methodRow(long number) {
  if (number < 0 || number >= kMethodCount) return nullptr;
  return &methodTable[static_cast<std::size_t>(number)];
}

}  // namespace addin
