// Device methods whose handlers are not built yet. They do the start every
// device handler shares and then answer "Unsupported" rather than pretend.
#include "addin/addin_zelvar.h"
#include "device/result_code.h"

bool AddInZelvar::deviceMethodNotBuilt(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  resultCode = device::kUnsupported;
  return false;
}
