#pragma once
// When a running task is queried. An export the session has not timed yet is
// queried at once, then after each "still running" at a fine share of the
// time the task has run so far (at least the shortest wait, at most the
// longest), so a task ends at most one shortest wait or one share past its
// end. An export that has run before is first queried just after its usual
// duration (ExportTiming): a run of the same export costs little more than
// the device's own time. A task that still runs at the limit has hung: the
// call gives up.
#include <algorithm>
#include <cstdint>

namespace device {

struct PollSchedule {
  unsigned shortestWaitMs;
  unsigned longestWaitMs;
  unsigned elapsedShare;  // the wait is the elapsed time divided by this; 0: always the longest
  std::uint64_t limitMs;  // 0: no limit
  bool learns;            // first query after the export's usual duration
};

// The wait before the next query of a task that has run `elapsedUs`.
constexpr std::uint64_t pollWaitUs(const PollSchedule& s, std::uint64_t elapsedUs) {
  if (s.elapsedShare == 0) return s.longestWaitMs * 1000ull;
  return std::clamp<std::uint64_t>(elapsedUs / s.elapsedShare, s.shortestWaitMs * 1000ull,
                                   s.longestWaitMs * 1000ull);
}

// What the session knows of one export's duration. Its tasks are first
// queried at `holdUs` from their start. The first task of an export is timed
// by the fine queries; the next is tried midway between the last query that
// found it running and the one that found it done. A task done at the hold
// moves the hold a step earlier (a hundredth of the duration), but not below
// two steps past `floorUs`, a time at which a task was found still running.
// A task still running at the hold (which costs a whole shortest wait) moves
// the floor up to that time and the hold back to `goodUs`, the latest hold
// at which one was done. So with a steady duration the hold settles within
// two steps after its end, and an early query stays rare. After 128 tasks in
// a row done at the hold the floor is dropped, so a device that got faster
// is followed down; one that runs well past the hold is timed anew.
struct ExportTiming {
  bool timed = false;
  bool instant = false;  // done at its first query, which goes out at once
  std::uint64_t holdUs = 0;
  std::uint64_t floorUs = 0;
  std::uint64_t goodUs = 0;
  std::uint64_t stepUs = 0;
  unsigned doneAtHold = 0;
};

constexpr std::uint64_t firstQueryUs(const ExportTiming& t) {
  return t.timed && !t.instant ? t.holdUs : 0;
}

// Takes in how a task went that ended well: the first query was planned at
// `plannedUs`; `lastRunningUs` is the last query that found it running
// (when `sawRunning`), `doneUs` the one that found it done.
void learnTiming(ExportTiming& t, std::uint64_t plannedUs, bool sawRunning,
                 std::uint64_t lastRunningUs, std::uint64_t doneUs);

// Time as the poll sees it. The binding uses the system's; tests put in one
// whose waits take no time.
class PollClock {
 public:
  virtual ~PollClock() = default;
  virtual std::uint64_t nowUs() = 0;  // monotonic
  virtual void sleepUs(std::uint64_t microseconds) = 0;
};

PollClock& systemPollClock();

enum class PollAnswer { running, done, failed };
enum class PollEnd { done, failed, hung };

// Queries a task started at `startedUs` until `query` answers other than
// running, or until it still runs at the schedule's limit. Learns the
// export's timing from a task that ends done.
template <typename Query>
PollEnd pollTask(const PollSchedule& s, PollClock& clock, ExportTiming& timing,
                 std::uint64_t startedUs, Query query) {
  const std::uint64_t plannedUs = s.learns ? firstQueryUs(timing) : 0;
  if (plannedUs > 0) {
    const std::uint64_t elapsedUs = clock.nowUs() - startedUs;
    if (elapsedUs < plannedUs) clock.sleepUs(plannedUs - elapsedUs);
  }
  bool sawRunning = false;
  std::uint64_t lastRunningUs = 0;
  for (;;) {
    const std::uint64_t askedUs = clock.nowUs() - startedUs;
    const PollAnswer answer = query();
    if (answer == PollAnswer::failed) return PollEnd::failed;
    if (answer == PollAnswer::done) {
      if (s.learns) learnTiming(timing, plannedUs, sawRunning, lastRunningUs, askedUs);
      return PollEnd::done;
    }
    sawRunning = true;
    lastRunningUs = askedUs;
    const std::uint64_t elapsedUs = clock.nowUs() - startedUs;
    if (s.limitMs != 0 && elapsedUs >= s.limitMs * 1000) return PollEnd::hung;
    clock.sleepUs(pollWaitUs(s, elapsedUs));
  }
}

}  // namespace device
