// Opening and closing the register, and the small device operations around it.
#include <optional>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/device_id.h"
#include "driver/session.h"
#include "zlog/log.h"

namespace driver {

Result<bool> Session::openDevice(const HandOver& handOver) {
  if (const Code code = admit()) return {code};
  leaveOpenDevice();
  std::int32_t handle = 0;
  if (const Code code = connect(handle)) return {code};
  const std::string id = deviceIdOf(handle);
  ZLOG(id);
  if (!handOver(id)) {
    // A connection the host cannot name is of no use to it.
    intf->fremuExit(handle);
    intf->close(handle);
    return {codes::kOk, false};
  }
  idHandle = deviceHandle = handle;
  connectionLost = false;
  return {codes::kOk, true};
}

// One connection at a time: a device still open is left as Close leaves it.
// Its answers do not stop the new Open; the host is done with it either way.
// A connection already lost has nothing to leave.
void Session::leaveOpenDevice() {
  if (idHandle <= 0) return;
  if (!connectionLost) {
    intf->fremuExit(deviceHandle);
    intf->close(deviceHandle);
  }
  idHandle = deviceHandle = 0;
  connectionLost = false;
}

// A connection that is gone, known so or found so by the exit, has nothing
// left to end: its handle is dropped, with no connection made only to be
// closed. Before Open and after Close the library refuses the handle.
Code Session::closeDevice(const Text& id) {
  if (const Code code = admit(id)) return code;
  if (idHandle > 0 && !connectionLost) {
    intf->clearTrace();
    const Code code = intf->fremuExit(deviceHandle);
    const bool gone = intf->handleTrace().gone;
    if (code && !gone) return code;
    if (!gone) intf->close(deviceHandle);
  } else if (idHandle <= 0) {
    if (const Code code = intf->fremuExit(deviceHandle)) return code;
    intf->close(deviceHandle);
  }
  idHandle = deviceHandle = 0;
  connectionLost = false;
  return codes::kOk;
}

Result<std::string> Session::deviceTest() {
  if (const Code code = admit()) return {code};
  // A connection of its own, closed before its answer is read.
  device::ZelvarResponseOpen found;
  const Code code = readAnswer(found, device::use::deviceTest, [&](std::string* t) {
    std::int32_t handle = 0;
    const Code opened = intf->open(ipAddress, serialNumber, handle, t);
    if (handle > 0) intf->close(handle);
    return opened;
  });
  if (code) return {code};
  const device::ZelvarResponseOpen& open = found;
  std::string description = "Зельвар-К20";
  if (!open.version.value.empty()) description += " версия " + open.version.value + ";";
  if (!open.serial.value.empty()) description += " зав.номер " + open.serial.value;
  return {codes::kOk, description};
}

Code Session::printXReport(const Text& id) {
  if (const Code code = admit(id)) return code;
  return onConnection([&] { return intf->fremuReportX(deviceHandle); });
}

Result<std::int64_t> Session::getLineLength(const Text& id) {
  if (const Code code = admit(id)) return {code};
  Result<std::int64_t> done;
  done.code = onConnection([&] {
    device::ZelvarResponseGetInfo info;
    const Code code =
        readAnswer(info, device::use::lineLength, [&](std::string* t) { return intf->getInfo(deviceHandle, t); });
    if (code == codes::kOk) done.value = info.line_length.value;
    return code;
  });
  return done;
}

}  // namespace driver
