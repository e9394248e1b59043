#pragma once
// zelvar_console replay LOG...: the host calls a log records, made again in
// order against a device library that answers each call with the device
// answers the same log recorded (replay_device/), so that a till's day runs
// again on another machine. Each call is printed with its logged and its
// replayed result; the end says "N calls, M differ".
#include <string>
#include <vector>

namespace zc {

// The exit status: 0 when no call differs, 1 when one does, 2 when the logs
// cannot be read or hold no call, 3 when the add-in or the replaying library
// does not load, 4 when the library configuration cannot be pointed at it.
int replayLogs(const std::vector<std::string>& logs, const std::string& addinPath);

}  // namespace zc
