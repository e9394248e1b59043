// The fiscal drive's current status and the settlement status report.
#include <optional>
#include <string>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/session.h"
#include "driver/shift_documents.h"
#include "xml/shift_output_document.h"
#include "zlog/log.h"

namespace driver {

Result<std::string> Session::getCurrentStatus(const Text& id) {
  if (const Code code = admit(id)) return {code};
  xml::ShiftOutputDocument doc;

  std::optional<device::ZelvarResponseGetFdState> found;
  if (const Code code = onConnection(
          [&] { return readAnswer(found, [&](std::string* t) { return intf->getFdState(deviceHandle, t); }); }))
    return {code};
  const device::ZelvarResponseGetFdState& state = *found;
  doc.setShiftNumber(static_cast<uint32_t>(state.shift_id));
  writeShiftState(doc, state.fd_shift_state);
  doc.setCheckNumber(static_cast<uint32_t>(state.fd_last_doc));
  doc.setShiftClosingCheckNumber(static_cast<uint32_t>(state.shift_doc_number));
  doc.setBacklogDocumentsCounter(static_cast<uint16_t>(state.fd_waiting));
  doc.setBacklogDocumentFirstNumber(static_cast<uint32_t>(state.fd_waiting_document));
  doc.setBacklogDocumentFirstDateTime(state.fd_waiting_date);

  const std::string text = doc.toText();
  ZLOG(text);
  return {codes::kOk, text};
}

Result<std::string> Session::reportCurrentStatusOfSettlements(const Text& id) {
  if (const Code code = admit(id)) return {code};
  xml::ShiftOutputDocument doc;

  std::optional<device::ZelvarResponseQuery> found;
  if (const Code code = onConnection(
          [&] { return readAnswer(found, [&](std::string* t) { return intf->fremuReportState(deviceHandle, t); }); }))
    return {code};
  const device::ZelvarResponseQuery& answer = *found;
  writeShiftState(doc, answer.fd_shift_state);
  doc.setBacklogDocumentsCounter(answer.fd_waiting);
  doc.setBacklogDocumentFirstNumber(static_cast<uint32_t>(answer.fd_waiting_document));
  doc.setBacklogDocumentFirstDateTime(answer.fd_waiting_date);
  doc.setCashBalance(answer.shift_cash);
  return {codes::kOk, doc.toText()};
}

}  // namespace driver
