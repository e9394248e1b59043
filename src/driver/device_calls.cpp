// The steps every device handler starts with.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "addin/addin_zelvar.h"
#include "addin/host_values.h"
#include "device/result_code.h"
#include "device/zelvar_intf.h"

bool AddInZelvar::deviceLoaded() const { return intf && intf->loaded(); }

bool AddInZelvar::startDeviceCall() {
  resultCode = device::kOk;
  if (!deviceLoaded()) {
    resultCode = device::kLibraryNotLoaded;
    return false;
  }
  return true;
}

namespace {
constexpr char kDeviceIdPrefix[] = "zelvar";

// Reads "zelvar%d": the prefix exactly, then a decimal number that may follow
// white space and a sign; the rest is ignored. A number beyond 32 bits is no match.
bool parseDeviceId(const std::string& id, int32_t& handle) {
  const size_t prefix = std::strlen(kDeviceIdPrefix);
  if (id.compare(0, prefix, kDeviceIdPrefix) != 0) return false;
  const char* digits = id.c_str() + prefix;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(digits, &end, 10);
  if (end == digits || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
  handle = static_cast<int32_t>(value);
  return true;
}
}  // namespace

std::string AddInZelvar::deviceIdOf(int32_t handle) { return kDeviceIdPrefix + std::to_string(handle); }

bool AddInZelvar::checkDeviceId(const tVariant* params) {
  std::string id;
  int32_t handle = 0;
  if (addin::readText(params[0], id) && parseDeviceId(id, handle) && handle == deviceHandle)
    return true;
  resultCode = device::kInvalidDeviceId;
  return false;
}

bool AddInZelvar::readTextArg(const tVariant& param, std::string& out) {
  if (addin::readDocumentText(param, out)) return true;
  resultCode = device::kInputParametersError;
  return false;
}
