#pragma once
// Expected date-time texts, made with the C library's own local time so that
// they follow the test machine's time zone.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// The fields printed one by one: the Windows run-time's strftime (Wine's
// included) writes nothing for a year past 2038 that localtime converts.
inline std::string localTimeText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&t);
  if (!local) return "(no local time)";
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1,
                local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  return text;
}
