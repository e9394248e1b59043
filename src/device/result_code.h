#pragma once
// The component's result codes. Device operations return them, handlers keep
// them, GetLastError reports them with their messages.
#include <cstdint>

namespace device {

enum ResultCode : std::int32_t {
  kOk = 0,
  kProtocolError = 1,
  kWrongSerialNumber = 2,
  kInvalidDeviceId = 3,
  kUnsupported = 4,
  kUnknownError = 5,
  kOperationFails = 6,
  kLibraryNotLoaded = 7,
  kIncompatibleVersion = 8,
  kInputParametersError = 9,
  kShiftAlreadyOpen = 10,
  kShiftTooLong = 11,
  kPaymentParametersError = 12,
  kNotEnoughMoney = 13,
  kOperationNotAllowed = 14,
  kShiftAlreadyClosed = 15,
};

constexpr int kResultCodeCount = 16;

}  // namespace device
