// Opening and closing the shift, and cash deposits and withdrawals.
#include <cmath>
#include <optional>
#include <string>

#include "addin/addin_zelvar.h"
#include "addin/host_values.h"
#include "device/keys.h"
#include "device/money.h"
#include "device/result_code.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/fiscal_document.h"
#include "driver/shift_documents.h"
#include "xml/operation_parameters.h"
#include "xml/shift_output_document.h"
#include "zlog/log.h"

namespace {

// CountersOperationType<type> in the order a shift close lists them; the
// returns carry no correction counters.
struct CounterRow {
  int type;
  ZelvarResponseQuery::Counter ZelvarResponseQuery::*checks;
  // Null for a row without correction counters; closeShift tests it before use.
  ZelvarResponseQuery::Counter ZelvarResponseQuery::*corrections;
};
constexpr CounterRow kCloseCounters[] = {
    {1, &ZelvarResponseQuery::sales, &ZelvarResponseQuery::sales_correction},
    {3, &ZelvarResponseQuery::buys, &ZelvarResponseQuery::buys_correction},
    {2, &ZelvarResponseQuery::sales_return, nullptr},
    {4, &ZelvarResponseQuery::buys_return, nullptr},
};

constexpr int kDepositKind = 2;
constexpr int kWithdrawalKind = 3;

}  // namespace

// Shared by opening and closing: the checks, the cashier request, then the task itself. The
// callers dereference the answer only after true, which is returned for kOk alone.
bool AddInZelvar::runShiftTask(ShiftTask task, tVariant* params,
                               std::optional<ZelvarResponseQuery>& answer) {
  // The order matters: deviceHandle is used further down only once the identifier has been
  // checked.
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  std::string parametersText;
  if (!readTextArg(params[1], parametersText)) return false;
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parametersText);
  const std::string request = driver::cashierRequest(cashier).text();
  // The task is a pointer to member, called on the session's own binding; readAnswer supplies the
  // text that the call fills and reads the record from it.
  resultCode = driver::readAnswer(answer, [&](std::string* t) { return ((*intf).*task)(deviceHandle, request, t); });
  return resultCode == device::kOk;
}

bool AddInZelvar::openShift(tVariant* params) {
  std::optional<ZelvarResponseQuery> found;
  if (!runShiftTask(&ZelvarIntf::fremuOpenShift, params, found)) return false;
  ZelvarResponseQuery& answer = *found;
  xml::ShiftOutputDocument doc;
  driver::writeShiftAnswer(doc, answer);
  return setString(&params[2], doc.toText());
}

// Starts with the same fields as openShift, then adds cash, the waiting documents and the
// counters. The output parameter is written only at the end, so a failed task leaves it untouched
// here.
bool AddInZelvar::closeShift(tVariant* params) {
  std::optional<ZelvarResponseQuery> found;
  if (!runShiftTask(&ZelvarIntf::fremuCloseShift, params, found)) return false;
  ZelvarResponseQuery& answer = *found;
  xml::ShiftOutputDocument doc;
  driver::writeShiftAnswer(doc, answer);
  doc.setCashBalance(answer.shift_cash);
  doc.setBacklogDocumentsCounter(answer.fd_waiting);
  doc.setBacklogDocumentFirstNumber(static_cast<uint32_t>(answer.fd_waiting_document));
  doc.setBacklogDocumentFirstDateTime(answer.fd_waiting_date);
  for (const CounterRow& row : kCloseCounters) {
    const ZelvarResponseQuery::Counter& checks = answer.*row.checks;
    // Stands in where a row has no corrections, so addCounters gets default values. It is declared
    // before the reference that may bind to it and lives as long.
    const ZelvarResponseQuery::Counter none;
    const ZelvarResponseQuery::Counter& corrections = row.corrections ? answer.*row.corrections : none;
    doc.addCounters(row.type, checks.check_count, checks.check_total, corrections.check_count,
                    corrections.check_total);
  }
  return setString(&params[2], doc.toText());
}

bool AddInZelvar::cashInOutcome(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  std::string parametersText;
  if (!readTextArg(params[1], parametersText)) return false;
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parametersText);

  // Any number kind counts; text, dates and amounts the device cannot hold do not.
  double amount = 0;
  int64_t cash = 0;
  // The conversion gets the magnitude, since the sign only selects the direction. It is skipped
  // when the argument could not be read as a number.
  if (!addin::readAmount(params[2], amount) || !device::moneyValue(std::fabs(amount), cash)) {
    resultCode = device::kInputParametersError;
    return false;
  }
  ZLOG("AddInZelvar::cashInOutcome", amount);

  device::Request open = driver::cashierRequest(cashier);
  // With -150.5 the kind is 3 and the cash is converted from 150.5; with 150.5 the kind is 2. Zero
  // counts as a deposit.
  open.set(device::key::doc_kind, amount >= 0 ? kDepositKind : kWithdrawalKind);
  // The direction goes in the open request and the sum in the close; nothing is sent between them,
  // so the document's middle member stays empty.
  device::Request close;
  close.set(device::key::cash, cash);
  // The close's code is the one that counts; a failure after the open cancels.
  const driver::FiscalDocument document{open.text(), {}, close.text()};
  std::string closeAnswer;
  resultCode = driver::sendDocument(*intf, deviceHandle, document, "AddInZelvar::cashInOutcome",
                                    closeAnswer, documentUnsure);
  return resultCode == device::kOk;
}
