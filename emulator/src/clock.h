#pragma once
// The register's own clock: the system clock plus an offset, or a time that
// stands still until it is moved (for runs that must repeat exactly).
#include <cstdint>

namespace zemu {

struct RegisterClock {
  bool standing = false;
  std::int64_t value = 0;  // standing: the time; otherwise: offset to the system clock

  std::int64_t now() const;
  void advance(std::int64_t seconds);
  static RegisterClock following_system() { return {}; }
  static RegisterClock standing_at(std::int64_t seconds) { return {true, seconds}; }
};

}  // namespace zemu
