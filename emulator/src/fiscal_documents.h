#pragma once
// Numbers, dates and signs of the documents the fiscal drive signs.
#include <cstdint>

#include "config.h"
#include "register_state.h"

namespace zemu {

struct Issued {
  std::int64_t number = 0;
  std::int64_t date = 0;
  std::uint32_t sign = 0;
};

// Takes the next document number at the register's time; the sign follows
// from drive, number, date and total, so a repeated run signs alike.
Issued issue_fiscal_document(Register& r, const Config& config, std::int64_t total);

// The register as it leaves the factory (or, with "fiscal", after its
// registration as the first fiscal document).
Register fresh_register(const Config& config);

}  // namespace zemu
