#pragma once
// The driver's side of one component: one value that holds the device
// binding, the open connection, this till's own document and the settings,
// and the steps every device operation starts with. The operations on it are
// free functions, a header for each concern (description.h,
// device_operations.h, receipts.h, shift.h, registration.h, status.h,
// text_document.h). Each takes the host's arguments as typed values and
// returns its result code with its output; the component (addin/) only reads
// and writes the host's values around it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "codes/document_fates.h"
#include "codes/result_codes.h"
#include "driver/own_document.h"
#include "platform/wide.h"

namespace device {
class ZelvarIntf;
struct Reply;
}  // namespace device

namespace driver {

// ZLOG: the driver's operations log as the component's, "AddInZelvar::<operation>".
inline constexpr const char* zlogScope = "AddInZelvar";

// A result code.
using Code = codes::ResultCode;

// How the host gave an argument: the input's description, read where the
// operation would read the argument, which decides what a missing one costs.
enum class Given : std::uint8_t { Yes, WrongKind, Unconvertible };

template <typename T>
struct Input {
  T value{};
  Given given = Given::Yes;
};
using Text = Input<std::string>;

// 9 unless the argument was given as its kind.
inline Code need(Given given) { return given == Given::Yes ? codes::kOk : codes::kInputParametersError; }
template <typename T>
Code need(const Input<T>& input) {
  return need(input.given);
}

// An operation's code, its output when the code is 0, and for a document
// whose end the register did not confirm, what became of it (or why the
// register would not take it).
template <typename T>
struct Result {
  Code code = codes::kOk;
  T value{};
  codes::DocumentNotice notice{};
};

// What the device calls of one attempt told of its handle, folded from their
// replies: that one found the handle gone, and whether one that acts on the
// register was taken before that.
struct HandleSeen {
  bool gone = false;
  bool acted = false;
  void add(const device::Reply& reply);
};

struct Connection {
  Connection();
  // The binding goes; the device library it loaded stays in the process. A
  // record of a document it may have left open is then a later session's.
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A device call's reply, folded into `seen` on its way to the caller.
  device::Reply noted(device::Reply reply);

  std::unique_ptr<device::ZelvarIntf> intf;
  // The handle the host's identifier names (what Open gave), and the
  // library's handle of its connection now: the same until the connection
  // is made again. -1 before any Open, 0 after Close.
  std::int32_t idHandle = -1;
  std::int32_t deviceHandle = -1;
  // The library no longer knows deviceHandle and no new one could be made.
  bool connectionLost = false;
  // The running attempt's replies (onConnection).
  HandleSeen seen;
  // The settings, and what the description reports.
  std::string serialNumber;
  std::string ipAddress;
  std::string driverVersion;
  bool logEnabled = true;
  platform::WideString logPath;
  // This till's own document while the register may still hold it open,
  // its record, and what settling it last found (a reconnection settles it
  // for the host call whose close a restart cut).
  std::uint64_t session;
  OwnDocument own;
  DocumentRecord record;
  codes::DocumentNotice settled{};
  std::optional<std::uint32_t> openedBaseline;  // of the latest document opened
};

bool deviceLoaded(const Connection& c);
// Every device operation starts here: 7 without a library.
Code admit(const Connection& c);
// Then its identifier: 9 when the text did not convert, 3 when it is no
// text or names no open device.
Code admit(const Connection& c, const Text& id);

// Open's steps on a new connection: zelvar3_open at the configured address,
// the serial check, fiscal mode, then what became of a document this till
// may have left open (its own, or a record's whose writer is gone). The new
// handle, or the code of the step that failed (its handle closed again).
Result<std::int32_t> connect(Connection& c);
// Makes the connection of the identifier again on a new handle, logged with
// both handles and the outcome: 0, 2 for another register, 8 for a library
// of an incompatible version, else 3.
Code reconnect(Connection& c);
// What a new connection answers as Open answers it: another register (2), a
// library of an incompatible version (8).
inline bool refusedByOpen(Code code) {
  return code == codes::kWrongSerialNumber || code == codes::kIncompatibleVersion;
}

// Runs the device calls of an operation (`attempt()`, its code) on the
// identifier's connection. When the library no longer knows its handle, the
// connection is made again, once per host call: an attempt that had acted on
// nothing runs once more on the new one, one that had acted ends with its
// own code. A connection that cannot be made now is made at the next call.
template <typename Attempt>
Code onConnection(Connection& c, Attempt&& attempt) {
  // Only a connection Open made is made again: before Open and after Close
  // the identifier names a handle the library refuses, as it should.
  if (c.idHandle <= 0) return attempt();
  bool reconnected = false;
  if (c.connectionLost) {
    if (const Code code = reconnect(c)) return code;
    reconnected = true;
  }
  c.seen = {};
  const Code code = attempt();
  const HandleSeen seen = c.seen;
  if (!seen.gone) return code;
  if (reconnected) {
    // Gone again at once: the next call tries once more.
    c.connectionLost = true;
    return code;
  }
  const Code again = reconnect(c);
  if (seen.acted) {
    // What reached the register is not sent twice: the document or task it
    // cut ends with its own code (3 for the call that found the handle
    // gone); a document of this till's it left open was settled by the
    // reconnection.
    return refusedByOpen(again) ? again : code;
  }
  if (again) return again;
  c.seen = {};
  const Code second = attempt();
  if (c.seen.gone) c.connectionLost = true;
  return second;
}

}  // namespace driver
