#pragma once
// Opening and closing the shift, and cash deposits and withdrawals.
#include <string>

#include "driver/connection.h"

namespace driver {

// The shift's output document (xml/output_documents.h) from the operation
// parameters' cashier.
Result<std::string> openShift(Connection& c, const Text& id, const Text& parameters);
Result<std::string> closeShift(Connection& c, const Text& id, const Text& parameters);
// A deposit (an amount of 0 or more) or a withdrawal (below 0); the value is
// whether it was made.
Result<bool> cashInOutcome(Connection& c, const Text& id, const Text& parameters, const Input<double>& amount);

}  // namespace driver
