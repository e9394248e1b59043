#pragma once
// Local calendar time of the machine, by the C run-time's time zone rules.
#include <cstdint>
#include <ctime>

namespace platform {

// Seconds since 1970 to local calendar fields; false when the system cannot
// convert them.
bool toLocalTime(std::int64_t seconds, std::tm& out);
// Local calendar fields (normalised as mktime does, tm_isdst as given) to
// seconds since 1970; false when the system cannot convert them.
bool fromLocalTime(std::tm fields, std::int64_t& seconds);

}  // namespace platform
