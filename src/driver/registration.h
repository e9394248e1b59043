#pragma once
// The register's registration data, and registering, re-registering and
// closing the fiscal drive's archive.
#include <cstdint>
#include <string>

#include "driver/connection.h"

namespace driver {

// The registration table document (xml/output_documents.h).
Result<std::string> getDataKKT(Connection& c, const Text& id);
// Operation type 1 registers, 2 changes the registration, 3 closes the
// archive; the table is the registration table document.
Code operationFDrive(Connection& c, const Text& id, const Input<std::int64_t>& type, const Text& table);

}  // namespace driver
