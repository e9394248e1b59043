// The poll schedule on a scripted clock: a device whose task ends a given
// time after it started, and time that moves only by the poll's waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/poll_schedule.h"
#include "device/zelvar_intf.h"

namespace {

using namespace device;

class ScriptedClock : public PollClock {
 public:
  std::uint64_t nowUs() override { return now; }
  void sleepUs(std::uint64_t microseconds) override { now += microseconds; }
  std::uint64_t now = 7000000;
};

struct TaskRun {
  std::uint64_t endedUs = 0;  // when the poll saw it done, from its start
  int queries = 0;
  PollEnd end = PollEnd::failed;
};

constexpr std::uint64_t kShortestUs = 5000;
constexpr std::uint64_t kLongestUs = 200000;

// One task of `lengthUs` device time. Checks the spacing of its queries on
// the way: never closer than the shortest wait, never further than the longest.
TaskRun runTask(ScriptedClock& clock, ExportTiming& timing, std::uint64_t lengthUs) {
  const std::uint64_t start = clock.now;
  std::vector<std::uint64_t> asked;
  TaskRun run;
  run.end = pollTask(kPollSchedule, clock, timing, start, [&] {
    asked.push_back(clock.now - start);
    return asked.back() >= lengthUs ? PollAnswer::done : PollAnswer::running;
  });
  for (std::size_t i = 1; i < asked.size(); ++i) {
    EXPECT_GE(asked[i] - asked[i - 1], kShortestUs) << "query " << i << " of " << lengthUs << " us";
    EXPECT_LE(asked[i] - asked[i - 1], kLongestUs) << "query " << i << " of " << lengthUs << " us";
  }
  run.endedUs = clock.now - start;
  run.queries = static_cast<int>(asked.size());
  return run;
}

constexpr std::uint64_t kLengthsMs[] = {10, 12, 37, 100, 500, 2000};

TEST(PollSchedule, UntimedTaskEndsWithin5PercentOrOneShortestWait) {
  for (std::uint64_t ms : kLengthsMs) {
    ScriptedClock clock;
    ExportTiming timing;
    const std::uint64_t length = ms * 1000;
    const TaskRun run = runTask(clock, timing, length);
    ASSERT_EQ(PollEnd::done, run.end);
    EXPECT_GE(run.endedUs, length);
    if (ms >= 100) {
      EXPECT_LE(run.endedUs, length * 105 / 100) << ms << " ms";
    } else {
      EXPECT_LE(run.endedUs, length + kShortestUs) << ms << " ms";
    }
    if (ms == 100) {
      EXPECT_LE(run.queries, 30);
    }
  }
}

TEST(PollSchedule, RunsOfTheSameExportCostAtMost5PercentOverTheDevice) {
  for (std::uint64_t ms : kLengthsMs) {
    ScriptedClock clock;
    ExportTiming timing;
    const std::uint64_t length = ms * 1000;
    // A 50-line text document from the session's first task on.
    std::uint64_t fifty = 0;
    for (int i = 0; i < 50; ++i) fifty += runTask(clock, timing, length).endedUs;
    EXPECT_LE(fifty, 50 * length * 105 / 100) << ms << " ms, 50 tasks";
    // The 10 positions of a receipt once the export has been timed.
    std::uint64_t ten = 0;
    for (int i = 0; i < 10; ++i) {
      const TaskRun run = runTask(clock, timing, length);
      EXPECT_EQ(1, run.queries) << ms << " ms, task " << i;
      ten += run.endedUs;
    }
    EXPECT_LE(ten, 10 * length * 105 / 100) << ms << " ms, 10 tasks";
  }
}

// From the first task of an export on, ten tasks cost more: the first is
// found done up to one shortest wait late (12 ms at 15 ms), and finding its
// end takes one query too early, which costs another. Measured: 10 ms 1.074,
// 12 ms 1.076, 37 ms 1.025, 100 ms 1.007 times the device's time.
TEST(PollSchedule, FirstTenOfAnExportCostAtMostTwoShortestWaitsMore) {
  for (std::uint64_t ms : kLengthsMs) {
    ScriptedClock clock;
    ExportTiming timing;
    const std::uint64_t length = ms * 1000;
    std::uint64_t ten = 0;
    for (int i = 0; i < 10; ++i) ten += runTask(clock, timing, length).endedUs;
    EXPECT_LE(ten, 10 * length * 105 / 100 + 2 * kShortestUs) << ms << " ms";
  }
}

TEST(PollSchedule, ExportThatSlowsDownOrSpeedsUpStillEndsNearItsEnd) {
  ScriptedClock clock;
  ExportTiming timing;
  for (int i = 0; i < 3; ++i) runTask(clock, timing, 40000);
  // Slower than it was: the early query finds it running, then the usual waits.
  const TaskRun slower = runTask(clock, timing, 90000);
  EXPECT_LE(slower.endedUs, 90000 + kShortestUs);
  // It learns the new length again.
  for (int i = 0; i < 2; ++i) runTask(clock, timing, 90000);
  EXPECT_LE(runTask(clock, timing, 90000).endedUs, 90000u * 105 / 100);
  // Faster: queried at the bound it was known to end by.
  const TaskRun faster = runTask(clock, timing, 20000);
  EXPECT_EQ(1, faster.queries);
  EXPECT_LE(faster.endedUs, 90000u * 105 / 100);
}

TEST(PollSchedule, InstantTasksAreQueriedAtOnce) {
  ScriptedClock clock;
  ExportTiming timing;
  for (int i = 0; i < 3; ++i) {
    const TaskRun run = runTask(clock, timing, 0);
    EXPECT_EQ(0u, run.endedUs);
    EXPECT_EQ(1, run.queries);
  }
}

TEST(PollSchedule, TaskStillRunningAt120SecondsHasHung) {
  ScriptedClock clock;
  ExportTiming timing;
  runTask(clock, timing, 30000);
  const TaskRun hung = runTask(clock, timing, UINT64_MAX);
  EXPECT_EQ(PollEnd::hung, hung.end);
  EXPECT_GE(hung.endedUs, 120000000u);
  EXPECT_LT(hung.endedUs, 120000000u + kLongestUs);
  // One that ends at its last query is not cut off.
  ScriptedClock again;
  ExportTiming fresh;
  runTask(again, fresh, 30000);
  EXPECT_EQ(PollEnd::done, runTask(again, fresh, hung.endedUs).end);
}

TEST(PollSchedule, FailedQueryEndsThePollAndTeachesNothing) {
  ScriptedClock clock;
  ExportTiming timing;
  int queries = 0;
  EXPECT_EQ(PollEnd::failed, pollTask(kPollSchedule, clock, timing, clock.now, [&] {
              return ++queries < 3 ? PollAnswer::running : PollAnswer::failed;
            }));
  EXPECT_EQ(3, queries);
  EXPECT_FALSE(timing.timed);
}

TEST(PollWait, A25thOfTheElapsedTimeBetween5And200Ms) {
  const std::pair<std::uint64_t, std::uint64_t> cases[] = {
      {0, 5000},         {124999, 5000},    {125000, 5000},     {150000, 6000},
      {1000000, 40000},  {4999975, 199999}, {5000000, 200000},  {119999000, 200000},
  };
  for (const auto& [elapsed, wait] : cases)
    EXPECT_EQ(wait, pollWaitUs(kPollSchedule, elapsed)) << "after " << elapsed << " us";
  EXPECT_EQ(120000u, kPollSchedule.limitMs);
}

}  // namespace
