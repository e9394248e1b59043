/*
 * Writes a device handle as the host's identifier and reads one back. Reading accepts more than
 * writing produces: "zelvar7" and "zelvar +7x" both give 7.
 */
#include "driver/device_id.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace driver {

namespace {
constexpr char kDeviceIdPrefix[] = "zelvar";
}

std::string deviceIdOf(std::int32_t handle) { return kDeviceIdPrefix + std::to_string(handle); }

bool parseDeviceId(const std::string& id, std::int32_t& handle) {
  const size_t prefix = std::strlen(kDeviceIdPrefix);
  if (id.compare(0, prefix, kDeviceIdPrefix) != 0) return false;
  const char* digits = id.c_str() + prefix;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so a leftover ERANGE would refuse a good
  // number.
  errno = 0;
  const long long value = std::strtoll(digits, &end, 10);
  if (end == digits || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
  handle = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace driver
