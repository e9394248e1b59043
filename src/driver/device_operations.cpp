// Opening and closing the register, and the small device operations around it.
#include "driver/device_operations.h"

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/device_id.h"
#include "zlog/log.h"

namespace driver {

Result<bool> openDevice(Connection& c, const HandOver& handOver) {
  if (const Code code = admit(c)) return {code};
  leaveOpenDevice(c);
  const Result<std::int32_t> connected = connect(c);
  if (connected.code) return {connected.code};
  const std::int32_t handle = connected.value;
  const std::string id = deviceIdOf(handle);
  ZLOG(id);
  if (!handOver(id)) {
    // A connection the host cannot name is of no use to it.
    c.noted(c.intf->fremuExit(handle));
    c.intf->close(handle);
    return {codes::kOk, false};
  }
  c.idHandle = c.deviceHandle = handle;
  c.connectionLost = false;
  return {codes::kOk, true};
}

// One connection at a time: a device still open is left as Close leaves it.
// Its answers do not stop the new Open; the host is done with it either way.
// A connection already lost has nothing to leave.
void leaveOpenDevice(Connection& c) {
  if (c.idHandle <= 0) return;
  if (!c.connectionLost) {
    c.noted(c.intf->fremuExit(c.deviceHandle));
    c.intf->close(c.deviceHandle);
  }
  c.idHandle = c.deviceHandle = 0;
  c.connectionLost = false;
}

// A connection that is gone, known so or found so by the exit, has nothing
// left to end: its handle is dropped, with no connection made only to be
// closed. Before Open and after Close the library refuses the handle.
Code closeDevice(Connection& c, const Text& id) {
  if (const Code code = admit(c, id)) return code;
  if (c.idHandle > 0 && !c.connectionLost) {
    c.seen = {};
    const Code code = c.noted(c.intf->fremuExit(c.deviceHandle)).code;
    const bool gone = c.seen.gone;
    if (code && !gone) return code;
    if (!gone) c.intf->close(c.deviceHandle);
  } else if (c.idHandle <= 0) {
    if (const Code code = c.noted(c.intf->fremuExit(c.deviceHandle)).code) return code;
    c.intf->close(c.deviceHandle);
  }
  c.idHandle = c.deviceHandle = 0;
  c.connectionLost = false;
  return codes::kOk;
}

Result<std::string> deviceTest(Connection& c) {
  if (const Code code = admit(c)) return {code};
  // A connection of its own, closed before its answer is read.
  device::ZelvarResponseOpen found;
  device::Reply opened = c.intf->open(c.ipAddress, c.serialNumber);
  if (opened.handle > 0) c.intf->close(opened.handle);
  if (const Code code = readAnswer(found, device::use::deviceTest, opened)) return {code};
  const device::ZelvarResponseOpen& open = found;
  std::string description = "Зельвар-К20";
  if (!open.version.value.empty()) description += " версия " + open.version.value + ";";
  if (!open.serial.value.empty()) description += " зав.номер " + open.serial.value;
  return {codes::kOk, description};
}

Code printXReport(Connection& c, const Text& id) {
  if (const Code code = admit(c, id)) return code;
  return onConnection(c, [&] { return c.noted(c.intf->callTask(c.deviceHandle, device::kFremuReportX)).code; });
}

Result<std::int64_t> getLineLength(Connection& c, const Text& id) {
  if (const Code code = admit(c, id)) return {code};
  Result<std::int64_t> done;
  done.code = onConnection(c, [&] {
    device::ZelvarResponseGetInfo info;
    const Code code = readAnswer(info, device::use::lineLength, c.noted(c.intf->getInfo(c.deviceHandle)));
    if (code == codes::kOk) done.value = info.line_length.value;
    return code;
  });
  return done;
}

}  // namespace driver
