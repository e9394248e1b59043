#pragma once
// When a running task is queried again. The first query goes out at once;
// each wait after it follows the time the task has run so far, so a short
// task costs little more than the device's own time while a long one is still
// queried at most five times a second. A task that still runs at the limit
// has hung: the call gives up.
#include <algorithm>
#include <cstdint>

namespace device {

struct PollSchedule {
  unsigned shortestWaitMs;
  unsigned longestWaitMs;
  unsigned elapsedShare;  // the wait is the elapsed time divided by this; 0: always the longest
  std::uint64_t limitMs;  // 0: no limit
};

// The wait before the next query of a task that has run `elapsedMs`.
constexpr unsigned pollWaitMs(const PollSchedule& s, std::uint64_t elapsedMs) {
  if (s.elapsedShare == 0) return s.longestWaitMs;
  const std::uint64_t share = elapsedMs / s.elapsedShare;
  return static_cast<unsigned>(
      std::clamp<std::uint64_t>(share, s.shortestWaitMs, s.longestWaitMs));
}

// Time as the poll sees it. The binding uses the system's; tests put in one
// whose waits take no time.
class PollClock {
 public:
  virtual ~PollClock() = default;
  virtual std::uint64_t nowMs() = 0;  // monotonic
  virtual void sleepMs(unsigned milliseconds) = 0;
};

PollClock& systemPollClock();

}  // namespace device
