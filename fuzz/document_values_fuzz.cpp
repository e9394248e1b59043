// The value readers of the host's documents over any text: date-times and
// bit lists. What the writers print reads back as the value it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "xml/value_forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone without daylight saving: a local time then names one instant.
  setenv("TZ", "UTC", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int64_t seconds = xml::parseDateTime(text);
  if (seconds < 0 || seconds > xml::kLatestSeconds) std::abort();
  if (seconds != 0 && xml::parseDateTime(xml::formatDateTime(seconds)) != seconds) std::abort();

  const xml::BitList bits = xml::parseBitList(text);
  const std::string printed = xml::formatBitList(bits.mask);
  const xml::BitList again = xml::parseBitList(printed);
  if (again.mask != bits.mask || !again.wellFormed) std::abort();

  if (size >= sizeof(std::int64_t)) {
    std::int64_t t;
    std::memcpy(&t, data, sizeof t);
    const std::string formatted = xml::formatDateTime(t);
    if (t > 0 && t <= xml::kLatestSeconds && xml::parseDateTime(formatted) != t) std::abort();
  }
  return 0;
}
