#pragma once
// A device answer whose record did not read is a protocol error (code 1).
#include <cstdint>

#include "device/result_code.h"
#include "device/zelvar_response.h"

namespace driver {

inline bool answerRead(const ZelvarResponse& answer, std::int32_t& resultCode) {
  if (answer.valid()) return true;
  resultCode = device::kProtocolError;
  return false;
}

}  // namespace driver
