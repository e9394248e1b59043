#include "addin/method_table.h"

#include "addin/texts.h"
#include "driver/description.h"
#include "driver/device_operations.h"
#include "driver/receipts.h"
#include "driver/registration.h"
#include "driver/shift.h"
#include "driver/status.h"
#include "driver/text_document.h"

namespace addin {

namespace {
using D = driver::Connection;
using C = HostCall;

// Each binding reads the host parameters its operation takes, in parameter
// order, and answers with the operation's code and output; the output goes
// into the parameter its row names.

Reply getDescription(D& d, C& c) {
  const driver::DescriptionTexts texts{text(kTextDriverName), text(kTextDriverDescription)};
  return c.setOutput(driver::getDescription(d, texts));
}

Reply getParameters(D&, C& c) {
  const xml::SettingsCaptions captions{text(kTextSettingsPage), text(kTextSettingsGroup),
                                       text(kTextSerialCaption), text(kTextIpCaption)};
  return c.setOutput(driver::getParameters(captions));
}

Reply setParameter(D& d, C& c) { return {codes::kOk, driver::setParameter(d, c.text(0), c.text(1))}; }

Reply openDevice(D& d, C& c) {
  const driver::Result<bool> opened =
      driver::openDevice(d, [&](const std::string& id) { return c.setOutput(id).value; });
  return {opened.code, opened.code == 0 && opened.value};
}

Reply closeDevice(D& d, C& c) { return c.answer(driver::closeDevice(d, c.text(0))); }
Reply deviceTest(D& d, C& c) { return c.answer(driver::deviceTest(d)); }
Reply getAdditionalActions(D&, C& c) { return c.setOutput(driver::getAdditionalActions()); }
Reply doAdditionalAction(D&, C&) { return {codes::kOk, false}; }
Reply getDataKKT(D& d, C& c) { return c.answer(driver::getDataKKT(d, c.text(0))); }
Reply operationFN(D& d, C& c) {
  return c.answer(driver::operationFDrive(d, c.text(0), c.whole(1), c.document(2)));
}
Reply openShift(D& d, C& c) { return c.answer(driver::openShift(d, c.text(0), c.document(1))); }
Reply closeShift(D& d, C& c) { return c.answer(driver::closeShift(d, c.text(0), c.document(1))); }
// The context the row names for a method's logged package.
const char* packageContext(MethodId method) { return methodTable[method].package.context; }

// Parameter 1 is not read: no request depends on it.
Reply processCheck(D& d, C& c) {
  return c.answer(driver::processCheck(d, c.text(0), c.document(2), packageContext(kProcessCheck)));
}
Reply processCorrectionCheck(D& d, C& c) {
  return c.answer(driver::processCorrectionCheck(d, c.text(0), c.document(1)));
}
Reply printTextDocument(D& d, C& c) {
  return c.answer(driver::printTextDocument(d, c.text(0), c.document(1), packageContext(kPrintTextDocument)));
}
Reply cashInOutcome(D& d, C& c) {
  return c.answer(driver::cashInOutcome(d, c.text(0), c.document(1), c.amount(2)));
}
Reply printXReport(D& d, C& c) { return c.answer(driver::printXReport(d, c.text(0))); }
// The operation parameters (parameter 1) of the two status reports are not read.
Reply getCurrentStatus(D& d, C& c) { return c.answer(driver::getCurrentStatus(d, c.text(0))); }
Reply reportCurrentStatusOfSettlements(D& d, C& c) {
  return c.answer(driver::reportCurrentStatusOfSettlements(d, c.text(0)));
}
Reply getLineLength(D& d, C& c) { return c.answer(driver::getLineLength(d, c.text(0))); }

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
