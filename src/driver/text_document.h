#pragma once
// Non-fiscal text documents.
#include "driver/connection.h"

namespace driver {

// The document package's lines, each a print call of its own; logged whole
// under `packageContext` first (null: not logged), as receipts.h says.
Code printTextDocument(Connection& c, const Text& id, const Text& package, const char* packageContext);

}  // namespace driver
