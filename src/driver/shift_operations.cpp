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
#include "xml/output_documents.h"
#include "xml/parameter_documents.h"
#include "zlog/log.h"

namespace driver {

namespace {

// CountersOperationType<type> in the order a shift close lists them; the
// returns carry no correction counters.
using Answer = device::ZelvarResponseQuery;
struct CounterRow {
  int type;
  device::Field<device::Counter> Answer::*checks;
  device::Field<device::Counter> Answer::*corrections;
};
constexpr CounterRow kCloseCounters[] = {
    {1, &Answer::sales, &Answer::sales_correction},
    {3, &Answer::buys, &Answer::buys_correction},
    {2, &Answer::sales_return, nullptr},
    {4, &Answer::buys_return, nullptr},
};

constexpr int kDepositKind = 2;
constexpr int kWithdrawalKind = 3;

}  // namespace

struct Session::ShiftRun {
  device::ZelvarResponseQuery answer;
  std::uint32_t shift = 0;
  codes::DocumentNotice notice{};
};

Code Session::runShiftTask(ShiftTask task, device::Uses use, codes::Subject subject, const Text& id,
                           const Text& parameters, ShiftRun& run) {
  if (const Code code = admit(id)) return code;
  if (const Code code = need(parameters)) return code;
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parameters.value);
  const std::string request = cashierRequest(cashier).text();
  const Code code = fiscalTask(
      subject,
      [&] {
        return readAnswer(run.answer, use, [&](std::string* t) { return ((*intf).*task)(deviceHandle, request, t); });
      },
      run.notice);
  if (code) return code;
  // Shifts are numbered from 1; the register has done the task either way.
  const device::Field<std::uint32_t>& told = run.answer.shift_id;
  if (told.present && told.value > 0) {
    run.shift = told.value;
    return codes::kOk;
  }
  if (const std::optional<std::uint32_t> number = askShiftNumber()) {
    run.shift = *number;
    return codes::kOk;
  }
  run.notice = {subject, codes::Fate::unnumbered};
  const bool opened = subject == codes::Subject::shiftOpening;
  ZLOG_AS(opened ? "AddInZelvar::openShift" : "AddInZelvar::closeShift", codes::noticeText(run.notice, false),
          " (no shift_id in its answer, and none read from the drive's state)");
  return codes::kProtocolError;
}

std::optional<std::uint32_t> Session::askShiftNumber() {
  device::ZelvarResponseGetFdState state;
  try {
    if (readAnswer(state, device::use::shiftNumber, [&](std::string* t) { return intf->getFdState(deviceHandle, t); }))
      return std::nullopt;
  } catch (...) {  // a library that throws cannot be asked
    return std::nullopt;
  }
  if (!state.shift_id.present || state.shift_id.value == 0) return std::nullopt;
  return state.shift_id.value;
}

Result<std::string> Session::openShift(const Text& id, const Text& parameters) {
  ShiftRun run;
  if (const Code code = runShiftTask(&device::ZelvarIntf::fremuOpenShift, device::use::shiftOpened,
                                     codes::Subject::shiftOpening, id, parameters, run))
    return {code, {}, run.notice};
  xml::ShiftOutputDocument doc;
  writeShiftAnswer(doc, run.answer, run.shift);
  return {codes::kOk, doc.toText()};
}

Result<std::string> Session::closeShift(const Text& id, const Text& parameters) {
  ShiftRun run;
  if (const Code code = runShiftTask(&device::ZelvarIntf::fremuCloseShift, device::use::shiftClosed,
                                     codes::Subject::shiftClosing, id, parameters, run))
    return {code, {}, run.notice};
  const Answer& answer = run.answer;
  xml::ShiftOutputDocument doc;
  writeShiftAnswer(doc, answer, run.shift);
  doc.setCashBalance(answer.shift_cash.value);
  doc.setBacklogDocumentsCounter(answer.fd_waiting.value);
  doc.setBacklogDocumentFirstNumber(answer.fd_waiting_document.value);
  doc.setBacklogDocumentFirstDateTime(answer.fd_waiting_date.value);
  for (const CounterRow& row : kCloseCounters) {
    const device::Counter& checks = (answer.*row.checks).value;
    const device::Counter none;  // the returns have no correction counters
    const device::Counter& corrections = row.corrections ? (answer.*row.corrections).value : none;
    doc.addCounters(row.type, checks.check_count.value, checks.check_total.value, corrections.check_count.value,
                    corrections.check_total.value);
  }
  return {codes::kOk, doc.toText()};
}

Result<bool> Session::cashInOutcome(const Text& id, const Text& parameters, const Input<double>& amount) {
  if (const Code code = admit(id)) return {code};
  if (const Code code = need(parameters)) return {code};
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parameters.value);

  // Any number kind counts; text, dates and amounts the device cannot hold do not.
  int64_t cash = 0;
  if (need(amount) || !device::moneyValue(std::fabs(amount.value), cash))
    return {codes::kInputParametersError};
  ZLOG(amount.value);

  device::Request open = cashierRequest(cashier);
  open.set(device::key::doc_kind, amount.value >= 0 ? kDepositKind : kWithdrawalKind);
  device::Request close;
  close.set(device::key::cash, cash);
  // The close's code is the one that counts; a failure after the open cancels.
  const FiscalDocument document{open.text(), {}, close.text()};
  const codes::Subject subject = amount.value >= 0 ? codes::Subject::deposit : codes::Subject::withdrawal;
  const std::int64_t hundredths = cash / 100;
  const zlog::Where where = ZLOG_HERE("AddInZelvar::cashInOutcome");
  settled = {};
  std::string closeAnswer;
  bool closeUnconfirmed = false;
  Result<bool> done;
  done.code = onConnection([&] {
    return sendDocument(document, subject, hundredths, where, closeAnswer, closeUnconfirmed, done.notice);
  });
  // The drawer moved or not: what this till's own cancel finds tells.
  if (closeUnconfirmed) {
    done.notice = closeFate(subject, hundredths, where);
    ZLOG_AT(where, codes::noticeText(done.notice, false));
  }
  done.value = done.code == codes::kOk;
  return done;
}

}  // namespace driver
