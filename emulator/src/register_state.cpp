/*
 * Gives the counters' names and derives the shift's state from the register's own clock.
 */
#include "register_state.h"

namespace zemu {

const std::array<const char*, kCounterCount>& counter_names() {
  static const std::array<const char*, kCounterCount> names = {
      "sales", "buys", "sales_return", "buys_return", "sales_correction", "buys_correction"};
  return names;
}

int shift_state(const Register& r) {
  if (!r.shift.open) return kShiftClosed;
  // A shift aged exactly 86400 seconds has expired.
  return r.clock.now() - r.shift.opened_at >= kShiftLimit ? kShiftExpired : kShiftOpen;
}

}  // namespace zemu
