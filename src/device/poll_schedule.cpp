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

namespace {
constexpr std::uint64_t kSmallestStepUs = 50;
constexpr unsigned kFloorKeptFor = 128;
// How far past the floor the hold stays, in steps: the device's end moves a
// little from task to task, and a query before it costs a whole wait.
constexpr std::uint64_t kMarginSteps = 2;
// A task that ran this much past the hold has changed its pace: learned anew.
constexpr std::uint64_t kNewPaceUs = 10000;
}  // namespace

void learnTiming(ExportTiming& t, std::uint64_t plannedUs, bool sawRunning,
                 std::uint64_t lastRunningUs, std::uint64_t doneUs) {
  const bool anew =
      !t.timed || t.instant || (sawRunning && lastRunningUs > plannedUs + kNewPaceUs);
  if (anew) {
    t = ExportTiming{};
    t.timed = true;
    t.instant = !sawRunning;
    if (t.instant) return;
    t.floorUs = lastRunningUs;
    t.goodUs = doneUs;
    t.holdUs = lastRunningUs + (doneUs - lastRunningUs) / 2;
    t.stepUs = std::max(kSmallestStepUs, t.holdUs / 100);
    return;
  }
  if (sawRunning) {
    t.doneAtHold = 0;
    t.floorUs = std::max(t.floorUs, lastRunningUs);
    t.holdUs = std::max(t.goodUs, t.floorUs + kMarginSteps * t.stepUs);
    t.goodUs = std::max(t.goodUs, t.holdUs);
    return;
  }
  t.goodUs = plannedUs;
  if (++t.doneAtHold >= kFloorKeptFor) {
    t.doneAtHold = 0;
    t.floorUs = 0;
  }
  const std::uint64_t lower = plannedUs > t.stepUs ? plannedUs - t.stepUs : 0;
  t.holdUs = std::max(lower, t.floorUs + kMarginSteps * t.stepUs);
}

}  // namespace device
