// The connection value's set-up, the steps every device operation starts
// with, and keeping the identifier's connection: a register that restarted or
// dropped off the network is connected again by the next call, without Close
// and Open.
#include "driver/connection.h"

#include <optional>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/device_id.h"
#include "driver/document_run.h"
#include "zlog/log.h"

namespace driver {

void HandleSeen::add(const device::Reply& reply) {
  if (!gone && reply.acted) acted = true;
  if (reply.gone) gone = true;
}

Connection::Connection()
    : intf(std::make_unique<device::ZelvarIntf>()), session(beginSession()), record(session) {}

Connection::~Connection() { endSession(session); }

device::Reply Connection::noted(device::Reply reply) {
  seen.add(reply);
  return reply;
}

bool deviceLoaded(const Connection& c) { return c.intf && c.intf->loaded(); }

Code admit(const Connection& c) { return deviceLoaded(c) ? codes::kOk : codes::kLibraryNotLoaded; }

Code admit(const Connection& c, const Text& id) {
  if (const Code code = admit(c)) return code;
  if (id.given == Given::Unconvertible) return codes::kInputParametersError;
  std::int32_t handle = 0;
  if (id.given == Given::Yes && parseDeviceId(id.value, handle) && handle == c.idHandle) return codes::kOk;
  return codes::kInvalidDeviceId;
}

Result<std::int32_t> connect(Connection& c) {
  const device::Reply opened = c.noted(c.intf->open(c.ipAddress, c.serialNumber));
  const std::int32_t handle = opened.handle;
  if (opened.code) {
    if (opened.code == codes::kWrongSerialNumber) c.intf->close(handle);
    return {opened.code};
  }
  if (const Code code = c.noted(c.intf->fremuEnter(handle)).code) {
    c.intf->close(handle);
    return {code};
  }
  // A document this till left open (an answer lost, a restart, a process
  // of this till's that ended mid-receipt: its record) would refuse every
  // later one; another client's stays open.
  c.record.setRegister(c.serialNumber, c.ipAddress);
  if (!c.own.mayBeOpen) {
    if (const std::optional<OwnDocument> left = c.record.orphan()) {
      ZLOG("a document left open by a process or component of this till that is gone: taken as this one's");
      c.own = *left;
      keepOwnDocument(c);
    }
  }
  if (c.own.mayBeOpen) c.settled = settleOwnDocument(c, handle, ZLOG_HERE("AddInZelvar::connect"));
  return {codes::kOk, handle};
}

Code reconnect(Connection& c) {
  const Result<std::int32_t> connected = connect(c);
  const Code code = connected.code;
  const std::int32_t handle = connected.value;
  ZLOG("connection ", c.deviceHandle, " gone; new connection ", code == codes::kOk ? handle : 0, ", code ", code);
  c.connectionLost = code != codes::kOk;
  // Another register, or a library Open would refuse, is told as Open tells it.
  if (c.connectionLost) return refusedByOpen(code) ? code : codes::kInvalidDeviceId;
  c.deviceHandle = handle;
  return codes::kOk;
}

}  // namespace driver
