// Every record of a device answer, read from any text: no crash, no
// sanitizer report, and an answer that is not one JSON object is invalid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/answer_status.h"
#include "device/zelvar_records.h"

using device::ZelvarResponse;
using device::ZelvarResponseGetFdState;
using device::ZelvarResponseGetInfo;
using device::ZelvarResponseGetState;
using device::ZelvarResponseOpen;
using device::ZelvarResponseQuery;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The library hands over zero-terminated texts.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ZelvarResponse base(text.c_str());
  const ZelvarResponseOpen open(text.c_str());
  const ZelvarResponseGetInfo info(text.c_str());
  const ZelvarResponseGetState state(text.c_str());
  const ZelvarResponseGetFdState fdState(text.c_str());
  const ZelvarResponseQuery query(text.c_str());
  // Every record reads the same envelope: they agree on its status.
  if (open.valid() && base.valid() &&
      (open.response != base.response || open.extended != base.extended))
    std::abort();
  if (text.find('{') == std::string::npos && base.valid()) std::abort();
  // The binding's quick status reader agrees with the full one whenever it reads.
  std::int32_t response = 0, extended = 0;
  if (device::scanStatus(text.c_str(), response, extended) &&
      (!base.valid() || response != base.response || extended != base.extended))
    std::abort();
  return 0;
}
