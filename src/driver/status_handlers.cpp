// The fiscal drive's current status and the settlement status report.
#include <optional>
#include <string>

#include "addin/addin_zelvar.h"
#include "device/result_code.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/shift_documents.h"
#include "xml/shift_output_document.h"
#include "zlog/log.h"

// The operation parameters (parameter 1) are not used by either.

bool AddInZelvar::getCurrentStatus(tVariant* params) {
  // Checks run left to right and stop at the first failure. Each early return leaves params[2]
  // unwritten, and the reason for a failed read stays in resultCode.
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  xml::ShiftOutputDocument doc;

  std::optional<ZelvarResponseGetFdState> found;
  // The lambda makes the device call and readAnswer turns its text into found. The dereference
  // below relies on kOk meaning that found is filled, so the code test must stay before it.
  resultCode = driver::readAnswer(found, [&](std::string* t) { return intf->getFdState(deviceHandle, t); });
  if (resultCode != device::kOk) return false;
  const ZelvarResponseGetFdState& state = *found;
  doc.setShiftNumber(static_cast<uint32_t>(state.shift_id));
  driver::writeShiftState(doc, state.fd_shift_state);
  doc.setCheckNumber(static_cast<uint32_t>(state.fd_last_doc));
  doc.setShiftClosingCheckNumber(static_cast<uint32_t>(state.shift_doc_number));
  // The cast keeps this count to 16 bits, 0 to 65535, while the document numbers around it get 32.
  doc.setBacklogDocumentsCounter(static_cast<uint16_t>(state.fd_waiting));
  doc.setBacklogDocumentFirstNumber(static_cast<uint32_t>(state.fd_waiting_document));
  doc.setBacklogDocumentFirstDateTime(state.fd_waiting_date);

  const std::string text = doc.toText();
  ZLOG("AddInZelvar::getCurrentStatus", text);
  // The outcome of handing over the text is the method's own result, so false can also follow a
  // successful read.
  return setString(&params[2], text);
}

// Takes the same path as getCurrentStatus but reads a ZelvarResponseQuery, and its document
// carries the cash balance instead of the shift and check numbers.
bool AddInZelvar::reportCurrentStatusOfSettlements(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  xml::ShiftOutputDocument doc;

  std::optional<ZelvarResponseQuery> found;
  resultCode = driver::readAnswer(found, [&](std::string* t) { return intf->fremuReportState(deviceHandle, t); });
  if (resultCode != device::kOk) return false;
  const ZelvarResponseQuery& answer = *found;
  driver::writeShiftState(doc, answer.fd_shift_state);
  doc.setBacklogDocumentsCounter(answer.fd_waiting);
  doc.setBacklogDocumentFirstNumber(static_cast<uint32_t>(answer.fd_waiting_document));
  doc.setBacklogDocumentFirstDateTime(answer.fd_waiting_date);
  doc.setCashBalance(answer.shift_cash);
  return setString(&params[2], doc.toText());
}
