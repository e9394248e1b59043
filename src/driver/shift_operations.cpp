// Opening and closing the shift, and cash deposits and withdrawals.
#include <cmath>
#include <optional>
#include <string>

#include "codes/result_codes.h"
#include "device/keys.h"
#include "device/money.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/fiscal_document.h"
#include "driver/session.h"
#include "driver/shift_documents.h"
#include "xml/operation_parameters.h"
#include "xml/shift_output_document.h"
#include "zlog/log.h"

namespace driver {

namespace {

// CountersOperationType<type> in the order a shift close lists them; the
// returns carry no correction counters.
struct CounterRow {
  int type;
  device::ZelvarResponseQuery::Counter device::ZelvarResponseQuery::*checks;
  device::ZelvarResponseQuery::Counter device::ZelvarResponseQuery::*corrections;
};
constexpr CounterRow kCloseCounters[] = {
    {1, &device::ZelvarResponseQuery::sales, &device::ZelvarResponseQuery::sales_correction},
    {3, &device::ZelvarResponseQuery::buys, &device::ZelvarResponseQuery::buys_correction},
    {2, &device::ZelvarResponseQuery::sales_return, nullptr},
    {4, &device::ZelvarResponseQuery::buys_return, nullptr},
};

constexpr int kDepositKind = 2;
constexpr int kWithdrawalKind = 3;

}  // namespace

Code Session::runShiftTask(ShiftTask task, const Text& id, const Text& parameters,
                           std::optional<device::ZelvarResponseQuery>& answer) {
  if (const Code code = admit(id)) return code;
  if (const Code code = need(parameters)) return code;
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parameters.value);
  const std::string request = cashierRequest(cashier).text();
  return onConnection(
      [&] { return readAnswer(answer, [&](std::string* t) { return ((*intf).*task)(deviceHandle, request, t); }); });
}

Result<std::string> Session::openShift(const Text& id, const Text& parameters) {
  std::optional<device::ZelvarResponseQuery> found;
  if (const Code code = runShiftTask(&device::ZelvarIntf::fremuOpenShift, id, parameters, found)) return {code};
  xml::ShiftOutputDocument doc;
  writeShiftAnswer(doc, *found);
  return {codes::kOk, doc.toText()};
}

Result<std::string> Session::closeShift(const Text& id, const Text& parameters) {
  std::optional<device::ZelvarResponseQuery> found;
  if (const Code code = runShiftTask(&device::ZelvarIntf::fremuCloseShift, id, parameters, found)) return {code};
  device::ZelvarResponseQuery& answer = *found;
  xml::ShiftOutputDocument doc;
  writeShiftAnswer(doc, answer);
  doc.setCashBalance(answer.shift_cash);
  doc.setBacklogDocumentsCounter(answer.fd_waiting);
  doc.setBacklogDocumentFirstNumber(static_cast<uint32_t>(answer.fd_waiting_document));
  doc.setBacklogDocumentFirstDateTime(answer.fd_waiting_date);
  for (const CounterRow& row : kCloseCounters) {
    const device::ZelvarResponseQuery::Counter& checks = answer.*row.checks;
    const device::ZelvarResponseQuery::Counter none;
    const device::ZelvarResponseQuery::Counter& corrections = row.corrections ? answer.*row.corrections : none;
    doc.addCounters(row.type, checks.check_count, checks.check_total, corrections.check_count,
                    corrections.check_total);
  }
  return {codes::kOk, doc.toText()};
}

Code Session::cashInOutcome(const Text& id, const Text& parameters, const Input<double>& amount) {
  if (const Code code = admit(id)) return code;
  if (const Code code = need(parameters)) return code;
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parameters.value);

  // Any number kind counts; text, dates and amounts the device cannot hold do not.
  int64_t cash = 0;
  if (need(amount) || !device::moneyValue(std::fabs(amount.value), cash))
    return codes::kInputParametersError;
  ZLOG(amount.value);

  device::Request open = cashierRequest(cashier);
  open.set(device::key::doc_kind, amount.value >= 0 ? kDepositKind : kWithdrawalKind);
  device::Request close;
  close.set(device::key::cash, cash);
  // The close's code is the one that counts; a failure after the open cancels.
  const FiscalDocument document{open.text(), {}, close.text()};
  std::string closeAnswer;
  return onConnection([&] {
    return sendDocument(*intf, deviceHandle, document, ZLOG_HERE("AddInZelvar::cashInOutcome"),
                        closeAnswer, documentUnsure);
  });
}

}  // namespace driver
