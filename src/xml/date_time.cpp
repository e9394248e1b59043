/*
 * Converts between seconds since 1970 and local date-time text by way of std::tm. Both directions
 * hold to the range 0 to kLatestSeconds and report failure by a fixed value: kEmptyDateTime for
 * text, 0 for seconds.
 */
#include "xml/date_time.h"

#include <cstdio>
#include <ctime>

#include "platform/local_time.h"

namespace xml {

const char kEmptyDateTime[] = "0001-01-01T00:00:00";

std::string formatDateTime(std::int64_t seconds) {
  std::tm t{};
  if (seconds < 0 || seconds > kLatestSeconds || !platform::toLocalTime(seconds, t))
    return kEmptyDateTime;
  const int year = t.tm_year + 1900;
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::int64_t parseDateTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // sscanf returns how many fields it filled: "2024-05-01" fills three, so a date without a time
  // gives 0.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute,
                  &second) != 6)
    return 0;
  std::tm t{};
  // std::tm counts years from 1900 and months from 0: May 2024 is 124 and 4.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;  // the system decides whether daylight saving applies
  std::int64_t seconds = 0;
  if (!platform::fromLocalTime(t, seconds) || seconds < 0 || seconds > kLatestSeconds)
    return 0;
  return seconds;
}

}  // namespace xml
