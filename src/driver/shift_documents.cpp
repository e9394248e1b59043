#include "driver/shift_documents.h"

#include <nlohmann/json.hpp>

#include "device/keys.h"
#include "device/zelvar_records.h"
#include "xml/operation_parameters.h"
#include "xml/shift_output_document.h"

namespace driver {

namespace {
// ShiftState by the device's fd_shift_state, which is the index.
constexpr std::int32_t kShiftStates[] = {1, 2, 3};
}  // namespace

device::Request cashierRequest(const xml::OperationParameters& cashier) {
  device::Request request;
  request.set(device::key::user_name, cashier.cashierName);
  if (!cashier.cashierInn.empty()) request.set(device::key::user_inn, cashier.cashierInn);
  return request;
}

void writeShiftState(xml::ShiftOutputDocument& doc, std::int32_t deviceState) {
  if (deviceState >= 0 && deviceState < static_cast<std::int32_t>(std::size(kShiftStates)))
    doc.setShiftState(kShiftStates[deviceState]);
}

// The record keeps the shift number in 16 bits; the host gets the device's
// whole number, as GetCurrentStatus and the receipts give it.
std::uint32_t shiftNumber(ZelvarResponseQuery& answer) {
  const auto data = answer.document().find(device::kDataKey);
  if (data == answer.document().end()) return 0;
  return static_cast<std::uint32_t>(answer.get<std::int32_t>(*data, device::key::shift_id));
}

void writeShiftAnswer(xml::ShiftOutputDocument& doc, ZelvarResponseQuery& answer) {
  doc.setDateTime(answer.fd_date);
  doc.setShiftNumber(shiftNumber(answer));
  writeShiftState(doc, answer.fd_shift_state);
  doc.setFnError(answer.fd_error);
  doc.setFnFail(answer.fd_fail);
  doc.setFnOverflow(answer.fd_overflow);
}

}  // namespace driver
