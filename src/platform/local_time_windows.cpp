/*
 * Converts between seconds since 1970 and local calendar fields through the C run-time's
 * explicitly 64-bit calls, reporting failure as false.
 */
#include "platform/local_time.h"

namespace platform {

bool toLocalTime(std::int64_t seconds, std::tm& out) {
  const __time64_t t = static_cast<__time64_t>(seconds);
  return _localtime64_s(&out, &t) == 0;
}

bool fromLocalTime(std::tm fields, std::int64_t& seconds) {
  const __time64_t t = _mktime64(&fields);
  if (t == static_cast<__time64_t>(-1)) return false;
  seconds = static_cast<std::int64_t>(t);
  return true;
}

}  // namespace platform
