#pragma once
// Fiscal receipts and correction receipts.
#include <string>

#include "driver/connection.h"

namespace driver {

// A package taken is logged whole as the operation's first record, under
// `packageContext`, the one its method's row names (replay finds it there);
// null logs none. The output is the receipt's fiscal data (xml/output_documents.h).
Result<std::string> processCheck(Connection& c, const Text& id, const Text& package, const char* packageContext);
Result<std::string> processCorrectionCheck(Connection& c, const Text& id, const Text& package);

}  // namespace driver
