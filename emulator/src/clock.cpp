/*
 * Computes the register's time from one stored number, so advancing works alike in both modes.
 */
#include "clock.h"

#include "platform.h"

namespace zemu {

std::int64_t RegisterClock::now() const { return standing ? value : system_seconds() + value; }

void RegisterClock::advance(std::int64_t seconds) { value += seconds; }

}  // namespace zemu
