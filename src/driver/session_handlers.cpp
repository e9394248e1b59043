// Opening and closing the register, and the small device methods around it.
#include <optional>

#include "addin/addin_zelvar.h"
#include "addin/host_values.h"
#include "device/result_code.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "zlog/log.h"

bool AddInZelvar::openDevice(tVariant* params) {
  if (!startDeviceCall()) return false;
  leaveOpenDevice();
  int32_t handle = 0;
  resultCode = intf->open(ipAddress, serialNumber, handle);
  if (resultCode == device::kWrongSerialNumber) intf->close(handle);
  if (resultCode != device::kOk) return false;
  resultCode = intf->fremuEnter(handle);
  if (resultCode != device::kOk) {
    intf->close(handle);
    return false;
  }
  // A document a killed host or a lost answer left open would refuse every
  // later one; "no document open" is the usual answer.
  intf->fremuCancelDoc(handle);
  documentUnsure = false;
  const std::string id = deviceIdOf(handle);
  ZLOG("AddInZelvar::openDevice", id);
  if (!setString(&params[0], id)) {
    // A connection the host cannot name is of no use to it.
    intf->fremuExit(handle);
    intf->close(handle);
    return false;
  }
  deviceHandle = handle;
  return true;
}

// One connection at a time: a device still open is left as Close leaves it.
// Its answers do not stop the new Open; the host is done with it either way.
void AddInZelvar::leaveOpenDevice() {
  if (deviceHandle <= 0) return;
  intf->fremuExit(deviceHandle);
  intf->close(deviceHandle);
  deviceHandle = 0;
}

bool AddInZelvar::closeDevice(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  resultCode = intf->fremuExit(deviceHandle);
  if (resultCode != device::kOk) return false;
  intf->close(deviceHandle);
  deviceHandle = 0;
  return true;
}

bool AddInZelvar::deviceTest(tVariant* params) {
  if (!startDeviceCall()) return false;
  // A connection of its own, closed before its answer is read.
  std::optional<ZelvarResponseOpen> found;
  resultCode = driver::readAnswer(found, [&](std::string* t) {
    int32_t handle = 0;
    const int code = intf->open(ipAddress, serialNumber, handle, t);
    if (handle > 0) intf->close(handle);
    return code;
  });
  if (resultCode != device::kOk) return false;
  const ZelvarResponseOpen& open = *found;
  std::string description = "Зельвар-К20";
  if (!open.version.empty()) description += " версия " + open.version + ";";
  if (!open.serial.empty()) description += " зав.номер " + open.serial;
  return setString(&params[0], description);
}

bool AddInZelvar::printXReport(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  resultCode = intf->fremuReportX(deviceHandle);
  return resultCode == device::kOk;
}

bool AddInZelvar::getLineLength(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  std::optional<ZelvarResponseGetInfo> info;
  resultCode = driver::readAnswer(info, [&](std::string* t) { return intf->getInfo(deviceHandle, t); });
  if (resultCode != device::kOk) return false;
  addin::writeWholeNumber(params[1], info->line_length);
  return true;
}
