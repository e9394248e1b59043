#pragma once
// zelvar_console replay LOG...: the host calls a log records, made again in
// order against a device library that answers each call with the device
// answers the same log recorded (replay_device/), so that a till's day runs
// again on another machine. A log several host processes wrote is replayed
// session by session (a thread's records from a component's "log started").
// Each call is printed with its logged and its replayed result; each
// session ends with "N calls, M differ".
#include <string>
#include <vector>

namespace zc {

// Where the replay keeps what it writes: its program-data folder is a new
// one inside `programData` (the system's folder for temporary files when
// empty), removed at the end; the add-in's log is off unless `log` names a
// file. Nothing of the till's is read but the logs, nothing of it written.
struct ReplayPlaces {
  std::string programData, log;
};

// The exit status: 0 when no call differs, 1 when one does, 2 when the logs
// cannot be read or hold no call, 3 when the add-in or the replaying library
// does not load, 4 when the replay's own folder cannot be made.
int replayLogs(const std::vector<std::string>& logs, const std::string& addinPath, const ReplayPlaces& places);

}  // namespace zc
