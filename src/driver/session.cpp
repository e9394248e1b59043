// The session's set-up and the steps every device operation starts with.
#include "driver/session.h"

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/device_id.h"

namespace driver {

Session::Session() : intf(std::make_unique<device::ZelvarIntf>()) {}

// The binding goes; the device library it loaded stays in the process. A
// record of a document it may have left open is then a later session's.
Session::~Session() { endSession(session); }

void Session::setLog(bool enabled, const platform::WideString& path) {
  logEnabled = enabled;
  logPath = path;
}

void Session::loadLibrary(const platform::WideString& path) {
  intf->load(path);
  if (intf->loaded()) driverVersion = intf->version();
}

bool Session::deviceLoaded() const { return intf && intf->loaded(); }

Code need(Given given) { return given == Given::Yes ? codes::kOk : codes::kInputParametersError; }

Code Session::admit() const { return deviceLoaded() ? codes::kOk : codes::kLibraryNotLoaded; }

Code Session::admit(const Text& id) const {
  if (const Code code = admit()) return code;
  if (id.given == Given::Unconvertible) return codes::kInputParametersError;
  std::int32_t handle = 0;
  if (id.given == Given::Yes && parseDeviceId(id.value, handle) && handle == idHandle)
    return codes::kOk;
  return codes::kInvalidDeviceId;
}

}  // namespace driver
