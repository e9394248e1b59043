#pragma once
// Expected date-time texts, made with the C library's own local time so that
// they follow the test machine's time zone.
#include <cstdint>
#include <ctime>
#include <string>

inline std::string localTimeText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", local);
  return text;
}
