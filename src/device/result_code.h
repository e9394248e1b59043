#pragma once
// The codes' old place; includes move to codes/result_codes.h.
#include "codes/result_codes.h"

namespace device {
using namespace codes;
}  // namespace device
