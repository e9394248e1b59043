#pragma once
// Expected date-times, texts and seconds, made with the C library's own local
// time so that they follow the test machine's time zone.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/local_time.h"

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

// The same for any 64-bit count, through the platform layer's conversion: a
// 32-bit Windows build's localtime stops at 2038-01-19.
inline std::string localTimeText64(std::int64_t seconds) {
  std::tm local{};
  if (!platform::toLocalTime(seconds, local)) return "(no local time)";
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Local calendar fields to seconds, as the host's date-times are meant.
inline std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}
