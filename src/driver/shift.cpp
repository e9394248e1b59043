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
#include "driver/document_run.h"
#include "driver/fiscal_document.h"
#include "driver/shift.h"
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

// OpenShift's and CloseShift's common steps: the shift task with the
// cashier of `parameters`, its answer read into `answer` and the shift's
// number into `shift`: the answer's, else the drive's. A shift done whose
// number neither tells gives 1 with `unnumbered` as its notice.
struct ShiftRun {
  Code code = codes::kOk;
  device::ZelvarResponseQuery answer;
  std::uint32_t shift = 0;
  codes::DocumentNotice notice{};
};

// The open shift's number from the drive's state; nothing when it cannot
// be read or is not there.
std::optional<std::uint32_t> askShiftNumber(Connection& c) {
  device::ZelvarResponseGetFdState state;
  try {
    if (readAnswer(state, device::use::shiftNumber, c.noted(c.intf->getFdState(c.deviceHandle))))
      return std::nullopt;
  } catch (...) {  // a library that throws cannot be asked
    return std::nullopt;
  }
  if (!state.shift_id.present || state.shift_id.value == 0) return std::nullopt;
  return state.shift_id.value;
}

ShiftRun runShiftTask(Connection& c, device::Export task, device::Uses use, codes::Subject subject, const Text& id,
                      const Text& parameters) {
  ShiftRun run;
  if ((run.code = admit(c, id))) return run;
  if ((run.code = need(parameters))) return run;
  const xml::OperationParameters cashier = xml::OperationParameters::parse(parameters.value);
  const std::string request = cashierRequest(cashier).text();
  const FiscalTaskEnd end = fiscalTask(c, subject, [&] {
    device::Reply reply = c.noted(c.intf->callTask(c.deviceHandle, task, request));
    reply.code = readAnswer(run.answer, use, reply);
    return reply;
  });
  run.notice = end.notice;
  if ((run.code = end.code)) return run;
  // Shifts are numbered from 1; the register has done the task either way.
  const device::Field<std::uint32_t>& told = run.answer.shift_id;
  if (told.present && told.value > 0) {
    run.shift = told.value;
    return run;
  }
  if (const std::optional<std::uint32_t> number = askShiftNumber(c)) {
    run.shift = *number;
    return run;
  }
  run.notice = {subject, codes::Fate::unnumbered};
  const bool opened = subject == codes::Subject::shiftOpening;
  ZLOG_AS(opened ? "AddInZelvar::openShift" : "AddInZelvar::closeShift", codes::noticeText(run.notice, false),
          " (no shift_id in its answer, and none read from the drive's state)");
  run.code = codes::kProtocolError;
  return run;
}

}  // namespace

Result<std::string> openShift(Connection& c, const Text& id, const Text& parameters) {
  const ShiftRun run = runShiftTask(c, device::kFremuOpenShift, device::use::shiftOpened,
                                    codes::Subject::shiftOpening, id, parameters);
  if (run.code) return {run.code, {}, run.notice};
  xml::ShiftOutputDocument doc;
  writeShiftAnswer(doc, run.answer, run.shift);
  return {codes::kOk, doc.toText()};
}

Result<std::string> closeShift(Connection& c, const Text& id, const Text& parameters) {
  const ShiftRun run = runShiftTask(c, device::kFremuCloseShift, device::use::shiftClosed,
                                    codes::Subject::shiftClosing, id, parameters);
  if (run.code) return {run.code, {}, run.notice};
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

Result<bool> cashInOutcome(Connection& c, const Text& id, const Text& parameters, const Input<double>& amount) {
  if (const Code code = admit(c, id)) return {code};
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
  c.settled = {};
  bool closeUnconfirmed = false;
  Result<bool> done;
  done.code = onConnection(c, [&] {
    const DocumentSent sent = sendDocument(c, document, subject, hundredths, where);
    done.notice = sent.notice;
    closeUnconfirmed = sent.closeUnconfirmed;
    return sent.code;
  });
  // The drawer moved or not: what this till's own cancel finds tells.
  if (closeUnconfirmed) {
    done.notice = closeFate(c, subject, hundredths, where);
    ZLOG_AT(where, codes::noticeText(done.notice, false));
  }
  done.value = done.code == codes::kOk;
  return done;
}

}  // namespace driver
