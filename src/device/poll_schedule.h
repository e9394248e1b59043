#pragma once
// When a running task is queried. An export the session has not timed yet is
// queried at once, then after each "still running" at a fine share of the
// time the task has run so far (at least the shortest wait, at most the
// longest), so a task ends at most one shortest wait or one share past its
// end. Once the session has timed another export, the first query of an
// untimed one goes out within one shortest wait, placed so that the queries
// fall on that export's usual duration (SessionPace). An export that has run
// before is first queried just after its usual duration (ExportTiming): a
// run of the same export costs little more than the device's own time. A
// task that still runs at the limit has hung: the call gives up.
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

// What the session knows of one export's duration: a task ends after
// `floorUs` (a query found one running then) and by `goodUs` (one was done
// then). Its tasks are first queried at `holdUs`. The first task is timed by
// the fine queries; until a query comes too early, each next hold halves the
// time between floor and good, so a duration far below the first estimate is
// found in a few tasks. A query too early (which costs a whole shortest wait)
// moves the floor up and the hold back to the good time. One that came at the
// end another export taught the session moves the hold to just past where it
// found the task running (a second one then, halfway to the good time). From
// then on a task done at the hold moves it a step earlier (a hundredth of the
// duration), so a steady duration costs an early query rarely. The good time
// is when that query was planned, or went out if that was earlier. The hold
// never comes closer than two steps to the floor. After 128 tasks in a row
// done at the hold the floor is dropped and the next hold is halfway to it,
// so a device that got faster is followed down; a task still running there
// is next queried at the good time and the floor holds again. One that runs
// well past the hold is timed anew.
struct ExportTiming {
  bool timed = false;
  bool instant = false;  // done at its first query, which goes out at once
  bool foundEarly = false;  // a query at the hold has found a task running
  bool earlyLast = false;   // so did the one of its latest task
  std::uint64_t droppedFloorUs = 0;  // the floor dropped after 128 tasks, until the next
  std::uint64_t holdUs = 0;
  std::uint64_t floorUs = 0;
  std::uint64_t goodUs = 0;
  std::uint64_t stepUs = 0;
  unsigned doneAtHold = 0;
};

// The latest export the session timed (not an instant one). Its hold places
// the first query of an untimed export, so that the queries fall on it (a
// guess halfway to the floor serves as well as any there, since the fine
// queries follow a shortest wait apart); the first timing of that export
// starts from its floor when it falls within what the task showed. Its end
// is where its tasks are found done: the hold once a query has found a task
// running there (it only steps down from then on), before that the last
// time one was found done. An export not yet sure of its own end is queried
// at the pace's end when that is past its floor (at the latest where it was
// last found done) rather than at its own guess halfway: the session's
// tasks tend to take alike, and a query that comes too early costs a whole
// shortest wait.
struct SessionPace {
  std::uint64_t floorUs = 0;
  std::uint64_t holdUs = 0;  // 0: nothing timed yet
  std::uint64_t endUs = 0;
  const ExportTiming* of = nullptr;  // the export it was learned from
};

// Within one shortest wait, so a task of an untimed export still ends at most
// one shortest wait past its end (an instant one too).
constexpr std::uint64_t firstQueryUs(const PollSchedule& s, const ExportTiming& t,
                                     const SessionPace& pace) {
  if (!t.timed) return pace.holdUs % (s.shortestWaitMs * 1000ull);
  if (t.instant) return 0;
  if (!t.foundEarly && pace.of != &t && pace.endUs > t.floorUs)
    return std::min(pace.endUs, t.goodUs);
  return t.holdUs;
}

// Takes in how a task went that ended well: the first query was planned at
// `plannedUs`; `lastRunningUs` is the last query that found it running
// (when `sawRunning`), `doneUs` the one that found it done.
void learnTiming(ExportTiming& t, SessionPace& pace, std::uint64_t plannedUs, bool sawRunning,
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

// A clock whose sleeps end when asked. A sleep of the system wakes late by
// a tenth of a millisecond and more (more for a longer one), which a query
// planned just past a task's end would add to every task, and the fine
// queries of an untimed task would add up. Each sleep asks for less by the
// least lateness of the last few, so a wait lasts what it asks for and a
// clock that was late less often is rarely outrun; a clock that is never
// late (a scripted one) is asked for its waits as they are.
class PunctualClock : public PollClock {
 public:
  explicit PunctualClock(PollClock& inner) : inner(&inner) {}
  // Another clock underneath; what was learned of the last one goes.
  void wrap(PollClock& clock);
  std::uint64_t nowUs() override { return inner->nowUs(); }
  void sleepUs(std::uint64_t microseconds) override;

 private:
  static constexpr unsigned kKept = 8;
  PollClock* inner;
  std::uint64_t lateUs[kKept] = {};
  unsigned kept = 0, next = 0;
};

// `lost`: the query brought no answer the register gave (its call failed, or
// its text is not JSON); the task is queried again a shortest wait later.
enum class PollAnswer { running, done, failed, lost };
enum class PollEnd { done, failed, hung };

// Queries a task started at `startedUs` until `query` answers other than
// running, or until it still runs at the schedule's limit. Learns the
// export's timing and the session's pace from a task that ends done.
template <typename Query>
PollEnd pollTask(const PollSchedule& s, PollClock& clock, ExportTiming& timing,
                 SessionPace& pace, std::uint64_t startedUs, Query query) {
  const std::uint64_t plannedUs = s.learns ? firstQueryUs(s, timing, pace) : 0;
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
    if (answer == PollAnswer::lost) {
      // Nothing learnt of the task: the schedule goes on as it was.
      const std::uint64_t lostUs = clock.nowUs() - startedUs;
      if (s.limitMs != 0 && lostUs >= s.limitMs * 1000) return PollEnd::hung;
      clock.sleepUs(s.shortestWaitMs * 1000ull);
      continue;
    }
    if (answer == PollAnswer::done) {
      if (s.learns) learnTiming(timing, pace, plannedUs, sawRunning, lastRunningUs, askedUs);
      return PollEnd::done;
    }
    const bool heldQuery = !sawRunning && plannedUs > 0;
    sawRunning = true;
    lastRunningUs = askedUs;
    const std::uint64_t elapsedUs = clock.nowUs() - startedUs;
    if (s.limitMs != 0 && elapsedUs >= s.limitMs * 1000) return PollEnd::hung;
    // The wait runs from when the query went out: a slow answer does not
    // push every later query back.
    std::uint64_t nextUs = askedUs + pollWaitUs(s, elapsedUs);
    // Still running at a hold well before the export's good time (one that
    // looks for a faster device): it is not faster, so no query before then.
    if (heldQuery && timing.timed && timing.goodUs > nextUs)
      nextUs = std::min<std::uint64_t>(timing.goodUs, askedUs + s.longestWaitMs * 1000ull);
    if (nextUs > elapsedUs) clock.sleepUs(nextUs - elapsedUs);
  }
}

}  // namespace device
