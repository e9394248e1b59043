#include "device/poll_schedule.h"

#include <algorithm>
#include <chrono>
#include <utility>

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

void PunctualClock::wrap(PollClock& clock) {
  inner = &clock;
  kept = next = 0;
}

void PunctualClock::sleepUs(std::uint64_t microseconds) {
  if (microseconds == 0) return;
  // At most a quarter of the sleep: a clock that wakes only at its next tick
  // (Sleep on Windows without a high-resolution timer) is still asked to
  // sleep, never to query the device without a pause.
  const std::uint64_t lateLeastUs = kept == 0 ? 0 : *std::min_element(lateUs, lateUs + kept);
  const std::uint64_t askedUs = microseconds - std::min(lateLeastUs, microseconds / 4);
  const std::uint64_t beforeUs = inner->nowUs();
  inner->sleepUs(askedUs);
  const std::uint64_t sleptUs = inner->nowUs() - beforeUs;
  lateUs[next] = sleptUs > askedUs ? sleptUs - askedUs : 0;
  next = (next + 1) % kKept;
  kept = std::min(kept + 1, kKept);
}

namespace {
constexpr std::uint64_t kSmallestStepUs = 50;
constexpr unsigned kFloorKeptFor = 128;
// How far past the floor the hold stays, in steps: the device's end moves a
// little from task to task, and a query before it costs a whole wait.
constexpr std::uint64_t kMarginSteps = 2;
// A task that ran this much past the hold has changed its pace: learned anew.
constexpr std::uint64_t kNewPaceUs = 10000;

std::uint64_t lowestHold(const ExportTiming& t) { return t.floorUs + kMarginSteps * t.stepUs; }

// The hold after a task done at the hold (or the first task): halfway to the
// floor until a query has come too early, a step after that.
std::uint64_t nextHold(const ExportTiming& t) {
  if (t.goodUs <= lowestHold(t)) return t.goodUs;
  if (t.foundEarly) return std::max(t.goodUs - t.stepUs, lowestHold(t));
  return std::max(t.floorUs + (t.goodUs - t.floorUs) / 2, lowestHold(t));
}

void learnAnew(ExportTiming& t, const SessionPace& pace, bool sawRunning,
               std::uint64_t lastRunningUs, std::uint64_t doneUs) {
  t = ExportTiming{};
  t.timed = true;
  t.instant = !sawRunning;
  if (t.instant) return;
  t.floorUs = lastRunningUs;
  // Another export's floor, when this task allows it: the session's tasks
  // tend to take alike, and a floor set too high only costs a little wait.
  if (pace.floorUs > t.floorUs && pace.floorUs < doneUs) t.floorUs = pace.floorUs;
  t.goodUs = doneUs;
  t.stepUs = std::max(kSmallestStepUs, doneUs / 100);
  t.holdUs = nextHold(t);
}

void learnAgain(ExportTiming& t, std::uint64_t plannedUs, bool sawRunning,
                std::uint64_t lastRunningUs, std::uint64_t doneUs) {
  // A task running past the hold after the floor was dropped shows the
  // device no faster: the floor it had holds again.
  const std::uint64_t droppedFloorUs = std::exchange(t.droppedFloorUs, 0);
  if (sawRunning) {
    t.doneAtHold = 0;
    t.floorUs = std::max({t.floorUs, lastRunningUs, droppedFloorUs});
    if (plannedUs != t.holdUs) {
      // Queried at the end another export taught the session: its end is
      // most likely just past that, and the good time may be one the fine
      // queries of its first task found a whole wait late.
      t.holdUs = lowestHold(t);
    } else if (t.earlyLast && t.goodUs > lowestHold(t)) {
      // Found running just past the floor again: it ends further on.
      t.holdUs = t.floorUs + (t.goodUs - t.floorUs) / 2;
    } else {
      // Back to the good time. Running past it too is the device's own
      // wobble, so the hold moves only to just past the floor (a task slower
      // by far is timed anew).
      t.holdUs = std::max(t.goodUs, lowestHold(t));
      t.goodUs = t.holdUs;
    }
    t.foundEarly = t.earlyLast = true;
    return;
  }
  t.earlyLast = false;
  // When the query went out if a clock woke it early; one woken late (a
  // loaded machine) does not move the good time on.
  t.goodUs = std::min(doneUs, plannedUs);
  if (++t.doneAtHold >= kFloorKeptFor) {
    t.doneAtHold = 0;
    t.droppedFloorUs = t.floorUs;
    t.floorUs = 0;
    t.foundEarly = false;  // one hold halfway, not steps down to where it ends
  }
  t.holdUs = nextHold(t);
}

}  // namespace

void learnTiming(ExportTiming& t, SessionPace& pace, std::uint64_t plannedUs, bool sawRunning,
                 std::uint64_t lastRunningUs, std::uint64_t doneUs) {
  const bool anew =
      !t.timed || t.instant || (sawRunning && lastRunningUs > plannedUs + kNewPaceUs);
  if (anew) learnAnew(t, pace, sawRunning, lastRunningUs, doneUs);
  else learnAgain(t, plannedUs, sawRunning, lastRunningUs, doneUs);
  if (!t.instant) pace = {t.floorUs, t.holdUs, t.foundEarly ? t.holdUs : t.goodUs, &t};
}

}  // namespace device
