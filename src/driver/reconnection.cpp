// Keeping the identifier's connection: a register that restarted or dropped
// off the network is connected again by the next call, without Close and Open.
#include <optional>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/session.h"
#include "zlog/log.h"

namespace driver {

namespace {
// What a new connection answers as Open answers it: another register (2), a
// library of an incompatible version (8).
bool refusedByOpen(Code code) { return code == codes::kWrongSerialNumber || code == codes::kIncompatibleVersion; }
}  // namespace

Code Session::connect(std::int32_t& handle) {
  if (const Code code = intf->open(ipAddress, serialNumber, handle)) {
    if (code == codes::kWrongSerialNumber) intf->close(handle);
    return code;
  }
  if (const Code code = intf->fremuEnter(handle)) {
    intf->close(handle);
    return code;
  }
  // A document this till left open (an answer lost, a restart, a process
  // of this till's that ended mid-receipt: its record) would refuse every
  // later one; another client's stays open.
  record.setRegister(serialNumber, ipAddress);
  if (!own.mayBeOpen) {
    if (const std::optional<OwnDocument> left = record.orphan()) {
      ZLOG("a document left open by a process or component of this till that is gone: taken as this one's");
      own = *left;
      keepOwnDocument();
    }
  }
  if (own.mayBeOpen) settled = settleOwnDocument(handle, ZLOG_HERE("AddInZelvar::connect"));
  return codes::kOk;
}

Code Session::reconnect() {
  std::int32_t handle = 0;
  const Code code = connect(handle);
  ZLOG("connection ", deviceHandle, " gone; new connection ", code == codes::kOk ? handle : 0,
       ", code ", code);
  connectionLost = code != codes::kOk;
  // Another register, or a library Open would refuse, is told as Open tells it.
  if (connectionLost) return refusedByOpen(code) ? code : codes::kInvalidDeviceId;
  deviceHandle = handle;
  return codes::kOk;
}

Code Session::onConnection(const std::function<Code()>& attempt) {
  // Only a connection Open made is made again: before Open and after Close
  // the identifier names a handle the library refuses, as it should.
  if (idHandle <= 0) return attempt();
  bool reconnected = false;
  if (connectionLost) {
    if (const Code code = reconnect()) return code;
    reconnected = true;
  }
  intf->clearTrace();
  const Code code = attempt();
  const device::ZelvarIntf::HandleTrace trace = intf->handleTrace();
  if (!trace.gone) return code;
  if (reconnected) {
    // Gone again at once: the next call tries once more.
    connectionLost = true;
    return code;
  }
  const Code again = reconnect();
  if (trace.acted) {
    // What reached the register is not sent twice: the document or task it
    // cut ends with its own code (3 for the call that found the handle
    // gone); a document of this till's it left open was settled by the
    // reconnection.
    return refusedByOpen(again) ? again : code;
  }
  if (again) return again;
  intf->clearTrace();
  const Code second = attempt();
  if (intf->handleTrace().gone) connectionLost = true;
  return second;
}

}  // namespace driver
