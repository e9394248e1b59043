#pragma once
// Steps the shift, cash and status operations share.
#include <cstdint>

#include "device/request.h"

namespace device {
struct ZelvarResponseQuery;
}  // namespace device

namespace xml {
struct OperationParameters;
class ShiftOutputDocument;
}  // namespace xml

namespace driver {

// user_name always (also empty), user_inn only when there is one.
device::Request cashierRequest(const xml::OperationParameters& cashier);

// ShiftState from the device's fd_shift_state (0, 1, 2 give 1, 2, 3); any
// other state leaves the attribute out.
void writeShiftState(xml::ShiftOutputDocument& doc, std::uint32_t deviceState);

// The six attributes a shift's opening and closing both write; the shift's
// number as the answer or the drive told it.
void writeShiftAnswer(xml::ShiftOutputDocument& doc, const device::ZelvarResponseQuery& answer,
                      std::uint32_t shift);

}  // namespace driver
