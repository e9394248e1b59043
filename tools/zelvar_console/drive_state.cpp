/*
 * Calls one export of the device library directly, using the connection handle parsed from the
 * add-in's device id; bind must succeed before read can give an answer.
 */
#include "drive_state.h"

#include <cstdlib>

#include "host_kit/library.h"
#include "texts.h"

namespace zc {

namespace {
constexpr unsigned short kTimeout = 5000;  // as the add-in calls the library
}

bool DriveState::bind(const std::string& library) {
  void* module = library.empty() ? nullptr : host_kit::loadLibrary(library);
  getFdState = module ? reinterpret_cast<int (*)(int, unsigned short, const char**)>(
                            host_kit::findExport(module, "zelvar3_get_fdstate"))
                      : nullptr;
  return getFdState != nullptr;
}

bool DriveState::read(const std::string& deviceId, std::string& answer, std::string& error) const {
  if (!getFdState) {
    error = say(Say::CheckNoDriveState);
    return false;
  }
  // "zelvar" and the handle, as Open gave it.
  const std::string prefix = "zelvar";
  char* end = nullptr;
  const long handle = deviceId.compare(0, prefix.size(), prefix) == 0
                          ? std::strtol(deviceId.c_str() + prefix.size(), &end, 10)
                          : 0;
  // "zelvar12" gives handle 12. "zelvar" alone gives 0, "zelvar12x" leaves end on the x, and
  // another prefix leaves end null; all of these are refused before the library is called.
  if (handle <= 0 || !end || *end) {
    error = say(Say::CheckNeedsOpen);
    return false;
  }
  const char* text = nullptr;
  const int result = getFdState(static_cast<int>(handle), kTimeout, &text);
  // Zero with no text also counts as failure, and answer is then left untouched.
  if (result != 0 || !text) {
    error = say(Say::CheckDriveStateFailed, {std::to_string(result)});
    return false;
  }
  answer = text;  // the library's text lasts only until its next call
  return true;
}

}  // namespace zc
