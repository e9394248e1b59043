#include "device/poll_schedule.h"

#include <chrono>

#include "platform/platform.h"

namespace device {
namespace {

class SystemPollClock : public PollClock {
 public:
  std::uint64_t nowUs() override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void sleepUs(std::uint64_t microseconds) override { platform::sleepUs(microseconds); }
};

}  // namespace

PollClock& systemPollClock() {
  static SystemPollClock clock;
  return clock;
}

void learnTiming(ExportTiming& t, std::uint64_t plannedUs, bool sawRunning,
                 std::uint64_t lastRunningUs, std::uint64_t doneUs) {
  const bool probe = t.timed && t.sawRunning && plannedUs < t.doneUs;
  if (!t.timed || (sawRunning && !probe)) {
    // First of its export, or it ran past the bound it used to end by: the
    // bounds of this task, to be narrowed again.
    t = ExportTiming{true, sawRunning, false, lastRunningUs, doneUs};
    return;
  }
  if (probe) t.probed = true;
  if (!sawRunning) {
    t.doneUs = std::min(t.doneUs, doneUs);
  } else {
    // The probe came too early: it ends after it, by the old bound.
    t.runningUs = std::max(t.runningUs, lastRunningUs);
  }
}

}  // namespace device
