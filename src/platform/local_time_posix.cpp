#include "platform/local_time.h"

namespace platform {

bool toLocalTime(std::int64_t seconds, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (static_cast<std::int64_t>(t) != seconds) return false;
  return localtime_r(&t, &out) != nullptr;
}

bool fromLocalTime(std::tm fields, std::int64_t& seconds) {
  // mktime's -1 is also a real time; a failed call leaves tm_wday unset.
  fields.tm_wday = -1;
  const std::time_t t = std::mktime(&fields);
  if (t == static_cast<std::time_t>(-1) && fields.tm_wday == -1) return false;
  seconds = static_cast<std::int64_t>(t);
  return true;
}

}  // namespace platform
