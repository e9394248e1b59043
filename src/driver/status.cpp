// The fiscal drive's current status and the settlement status report.
#include <optional>
#include <string>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/document_run.h"
#include "driver/status.h"
#include "driver/shift_documents.h"
#include "xml/output_documents.h"
#include "zlog/log.h"

namespace driver {

Result<std::string> getCurrentStatus(Connection& c, const Text& id) {
  if (const Code code = admit(c, id)) return {code};
  xml::ShiftOutputDocument doc;

  device::ZelvarResponseGetFdState found;
  if (const Code code = onConnection(
          c, [&] { return readAnswer(found, device::use::driveStatus, c.noted(c.intf->getFdState(c.deviceHandle))); }))
    return {code};
  const device::ZelvarResponseGetFdState& state = found;
  doc.setShiftNumber(state.shift_id.value);
  writeShiftState(doc, state.fd_shift_state.value);
  doc.setCheckNumber(state.fd_last_doc.value);
  doc.setShiftClosingCheckNumber(state.shift_doc_number.value);
  doc.setBacklogDocumentsCounter(state.fd_waiting.value);
  doc.setBacklogDocumentFirstNumber(state.fd_waiting_document.value);
  doc.setBacklogDocumentFirstDateTime(state.fd_waiting_date.value);

  const std::string text = doc.toText();
  ZLOG(text);
  return {codes::kOk, text};
}

Result<std::string> reportCurrentStatusOfSettlements(Connection& c, const Text& id) {
  if (const Code code = admit(c, id)) return {code};
  xml::ShiftOutputDocument doc;

  device::ZelvarResponseQuery found;
  // The report is a fiscal document.
  const FiscalTaskEnd end = fiscalTask(c, codes::Subject::settlementReport, [&] {
    device::Reply reply = c.noted(c.intf->callTask(c.deviceHandle, device::kFremuReportState));
    reply.code = readAnswer(found, device::use::settlementReport, reply);
    return reply;
  });
  if (end.code) return {end.code, {}, end.notice};
  const device::ZelvarResponseQuery& answer = found;
  writeShiftState(doc, answer.fd_shift_state.value);
  doc.setBacklogDocumentsCounter(answer.fd_waiting.value);
  doc.setBacklogDocumentFirstNumber(answer.fd_waiting_document.value);
  doc.setBacklogDocumentFirstDateTime(answer.fd_waiting_date.value);
  doc.setCashBalance(answer.shift_cash.value);
  return {codes::kOk, doc.toText()};
}

}  // namespace driver
