#pragma once
// The commissioning check of a register before its first sale: one verdict
// per point from what the register answered, none of it printed on paper.
#include <cstdint>
#include <string>
#include <vector>

namespace zc {

struct CheckInputs {
  std::string registration;  // GetDataKKT's registration table; empty when not read
  std::string status;        // GetCurrentStatus's document; empty when not read
  std::string driveState;    // zelvar3_get_fdstate's answer; empty when not read
  std::string driveStateError;  // why it was not read
  int64_t tillClock = 0;     // seconds since 1970
  std::string notReached;    // why the register was not reached (Open failed): every point not read
};

struct CheckPoint {
  const char* id;  // for scripts: "drive_expiry", "clock"...
  bool pass = false;
  std::string text;
};

// A drive this close to its end is replaced before the first sale.
constexpr int64_t kExpiryNoticeDays = 30;
// The register's clock may be this far off the till's.
constexpr int64_t kClockToleranceSeconds = 300;

std::vector<CheckPoint> checkRegister(const CheckInputs& in);

}  // namespace zc
