#pragma once
// Date-times of the host's documents: "YYYY-MM-DDThh:mm:ss" in local time.
#include <cstdint>
#include <string>

namespace xml {

// The host's empty date, written for a time that has no local form here.
extern const char kEmptyDateTime[];

// The times every build's C run-time converts: from 1970-01-01T00:00:00 UTC to
// 3000-12-31T23:59:59 UTC. Outside them glibc would go on where Windows stops;
// keeping one range makes both builds give the same text.
constexpr std::int64_t kLatestSeconds = 32535215999;

// Seconds since 1970 to local "YYYY-MM-DDThh:mm:ss". A time outside the range
// above or one the system cannot convert gives kEmptyDateTime.
std::string formatDateTime(std::int64_t seconds);

// "YYYY-MM-DDThh:mm:ss" (fields of at most 4 and 2 digits, leading blanks
// allowed, anything after the seconds ignored) read as local time, with the C
// library's normalisation (month 13 is January of the next year). 0 unless all
// six fields are read and the result lies in the range above.
std::int64_t parseDateTime(const std::string& text);

}  // namespace xml
