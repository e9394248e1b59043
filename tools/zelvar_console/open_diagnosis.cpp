/*
 * Turns a failed Open into one sentence for the technician, chosen by the result code. A library
 * that was not loaded is explained first, since the address plays no part in that; a missing
 * address comes before every other code. Only a wrong serial number makes it contact the register
 * again, through the same device library, to name the serial number found there.
 */
#include "open_diagnosis.h"

#include <nlohmann/json.hpp>

#include "host_kit/library.h"
#include "system.h"
#include "texts.h"

namespace zc {

namespace {

constexpr int kWrongSerial = 2, kProtocol = 1, kNoDevice = 5, kNotLoaded = 7, kVersion = 8;
constexpr int kTimeoutMs = 5000;  // as the add-in opens

// The serial number the register at the address reports, asked on a
// connection of its own, closed at once; empty when it cannot be read.
std::string reportedSerial(const std::string& library, const std::string& address) {
  void* module = library.empty() ? nullptr : host_kit::loadLibrary(library);
  if (!module) return "";
  const auto open = reinterpret_cast<int (*)(const char*, unsigned short, const char**)>(
      host_kit::findExport(module, "zelvar3_open"));
  const auto close = reinterpret_cast<int (*)(int)>(host_kit::findExport(module, "zelvar3_close"));
  if (!open || !close) return "";
  const char* text = nullptr;
  // Only a handle above zero is an open connection, so the early return below has nothing to
  // close.
  const int handle = open(address.c_str(), kTimeoutMs, &text);
  if (handle <= 0) return "";
  // The text lasts only until the library's next call: read before closing.
  const nlohmann::json answer = nlohmann::json::parse(text ? text : "", nullptr, false);
  close(handle);
  // Text that is not JSON parses to a discarded value, which is no object, so it ends as an empty
  // serial number and not as an exception.
  const nlohmann::json* data = answer.is_object() && answer.contains("data") ? &answer["data"] : nullptr;
  if (!data || !data->is_object()) return "";
  const auto serial = data->find("serial");
  return serial != data->end() && serial->is_string() ? serial->get<std::string>() : "";
}

}  // namespace

std::string likelyCause(const OpenFailure& f) {
  if (f.code == kNotLoaded) {
    if (f.library.empty()) return say(Say::CauseNoLibraryConfigured, {f.configFile});
    if (!fileExists(f.library)) return say(Say::CauseLibraryMissing, {f.library});
    return say(Say::CauseLibraryNotBound, {f.library});
  }
  if (f.address.empty()) return say(Say::CauseNoAddress);
  switch (f.code) {
    case kNoDevice:
      return say(Say::CauseNoRegister, {f.address});
    case kWrongSerial: {
      const std::string reported = reportedSerial(f.library, f.address);
      return reported.empty() ? say(Say::CauseOtherSerialUnread, {f.address, f.serial})
                              : say(Say::CauseOtherRegister, {f.address, reported, f.serial});
    }
    case kProtocol:
      return say(Say::CauseProtocol, {f.address});
    case kVersion:
      return say(Say::CauseLibraryVersion);
    default:
      // A negative code means Open set none, so a dash stands in its place.
      return say(Say::CauseOther, {f.code < 0 ? std::string("-") : std::to_string(f.code)});
  }
}

}  // namespace zc
