#pragma once
// The fiscal drive's current status and the settlement status report.
#include <string>

#include "driver/connection.h"

namespace driver {

// The shift's output document (xml/output_documents.h) of the drive's state,
// and of the settlement report the register prints.
Result<std::string> getCurrentStatus(Connection& c, const Text& id);
Result<std::string> reportCurrentStatusOfSettlements(Connection& c, const Text& id);

}  // namespace driver
