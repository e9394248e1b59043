#pragma once
// Opening and closing the register, and the small device operations around it.
#include <cstdint>
#include <functional>
#include <string>

#include "driver/connection.h"

namespace driver {

// Gives the host the identifier of a new connection; false when it cannot
// take it.
using HandOver = std::function<bool(const std::string& id)>;

// Open keeps the connection only when `handOver` took its identifier; the
// value says whether it did.
Result<bool> openDevice(Connection& c, const HandOver& handOver);
// Exits fiscal mode on the open device and closes it; nothing when none is open.
void leaveOpenDevice(Connection& c);
Code closeDevice(Connection& c, const Text& id);
// The register's description from a connection of its own.
Result<std::string> deviceTest(Connection& c);
Code printXReport(Connection& c, const Text& id);
// The register's line width in characters.
Result<std::int64_t> getLineLength(Connection& c, const Text& id);

}  // namespace driver
