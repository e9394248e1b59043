#include "driver/shift_documents.h"

#include "device/keys.h"
#include "device/zelvar_records.h"
#include "xml/output_documents.h"
#include "xml/parameter_documents.h"

namespace driver {

namespace {
// ShiftState by the device's fd_shift_state, which is the index.
constexpr std::int32_t kShiftStates[] = {1, 2, 3};
}  // namespace

device::Request cashierRequest(const xml::OperationParameters& cashier) {
  device::Request request;
  request.set(device::key::user_name, cashier.cashierName);
  request.setIfNotEmpty(device::key::user_inn, cashier.cashierInn);
  return request;
}

void writeShiftState(xml::ShiftOutputDocument& doc, std::uint32_t deviceState) {
  if (deviceState < std::size(kShiftStates))
    doc.setShiftState(kShiftStates[deviceState]);
}

void writeShiftAnswer(xml::ShiftOutputDocument& doc, const device::ZelvarResponseQuery& answer,
                      std::uint32_t shift) {
  doc.setDateTime(answer.fd_date.value);
  doc.setShiftNumber(shift);
  writeShiftState(doc, answer.fd_shift_state.value);
  doc.setFnError(answer.fd_error.value);
  doc.setFnFail(answer.fd_fail.value);
  doc.setFnOverflow(answer.fd_overflow.value);
}

}  // namespace driver
