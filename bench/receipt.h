#pragma once
// The receipt every figure is made of: n fiscal positions of one sale, paid
// in cash, as the host's package and as the device calls it comes to.
#include <string>
#include <vector>

#include "emulator_direct.h"

namespace bench {

// The receipt package ProcessCheck takes.
std::string receiptPackage(int positions);
// The device calls of that receipt as the driver makes them (open, one
// position each, close), for when no driver run recorded them.
std::vector<DeviceCall> receiptCalls(int positions);

}  // namespace bench
