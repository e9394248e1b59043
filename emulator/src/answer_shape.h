#pragma once
// The shape of the register's answers: the members of "data" it leaves out,
// as the device protocol lets a register leave out any member. Set by the
// configuration's "leave_out"; the default is the whole answer.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zemu {

// By the export whose answer carries the members (for a task, the one that
// started it: its final answer), or "*" for every export. A member is named
// by its key under "data", or "counter.member" for one of a counter's two.
struct LeaveOut {
  std::map<std::string, std::vector<std::string>> by_export;
};

// False for anything but an object of known export names (or "*") to arrays
// of non-empty member names; `out` is then unchanged.
bool parse_leave_out(const nlohmann::json& value, LeaveOut& out);

// Drops from an answer's data what `leave_out` names for the export.
void leave_out(const LeaveOut& shape, const std::string& export_name, nlohmann::json& data);

}  // namespace zemu
