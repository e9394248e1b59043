#pragma once
// The identifier the host names a connection by: "zelvar" and the device
// library's handle.
#include <cstdint>
#include <string>

namespace driver {

std::string deviceIdOf(std::int32_t handle);
// Reads "zelvar%d": the prefix exactly, then a decimal number that may follow
// white space and a sign; the rest is ignored. A number beyond 32 bits is no match.
bool parseDeviceId(const std::string& id, std::int32_t& handle);

}  // namespace driver
