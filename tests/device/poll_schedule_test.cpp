// The poll schedule on a scripted clock: a device whose task ends a given
// time after it started, and time that moves only by the poll's waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// One session (one open): its clock and what it learned across exports.
struct Session {
  ScriptedClock clock;
  SessionPace pace;
};

// One task of `lengthUs` device time. Checks the spacing of its queries on
// the way: never closer than the shortest wait, never further than the longest.
TaskRun runTask(Session& session, ExportTiming& timing, std::uint64_t lengthUs) {
  ScriptedClock& clock = session.clock;
  const std::uint64_t start = clock.now;
  std::vector<std::uint64_t> asked;
  TaskRun run;
  run.end = pollTask(kPollSchedule, clock, timing, session.pace, start, [&] {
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

// Task lengths off the 5 ms grid too: 10 to 40 ms by 0.1 ms.
std::vector<std::uint64_t> finelySpacedLengthsUs() {
  std::vector<std::uint64_t> lengths;
  for (std::uint64_t us = 10000; us <= 40000; us += 100) lengths.push_back(us);
  return lengths;
}

// The overrun a first task of an untimed export may have.
void expectUntimedBound(const TaskRun& run, std::uint64_t length, const std::string& what) {
  ASSERT_EQ(PollEnd::done, run.end) << what;
  EXPECT_GE(run.endedUs, length) << what;
  if (length >= 100000) {
    EXPECT_LE(run.endedUs, length * 105 / 100) << what;
  } else {
    EXPECT_LE(run.endedUs, length + kShortestUs) << what;
  }
}

TEST(PollSchedule, UntimedTaskEndsWithin5PercentOrOneShortestWait) {
  for (std::uint64_t ms : kLengthsMs) {
    Session session;
    ExportTiming timing;
    const TaskRun run = runTask(session, timing, ms * 1000);
    expectUntimedBound(run, ms * 1000, std::to_string(ms) + " ms");
    if (ms == 100) {
      EXPECT_LE(run.queries, 30);
    }
  }
}

// What another export taught the session places the first query, never so
// late that an untimed task (an instant one too) ends later than the bound.
TEST(PollSchedule, UntimedTaskAfterAnotherExportKeepsTheSameBound) {
  for (std::uint64_t otherMs : {10, 12, 37, 2000}) {
    for (std::uint64_t ms : {0, 3, 10, 12, 37, 100, 500, 2000}) {
      Session session;
      ExportTiming other, untimed;
      for (int i = 0; i < 3; ++i) runTask(session, other, otherMs * 1000);
      const TaskRun run = runTask(session, untimed, ms * 1000);
      expectUntimedBound(run, ms * 1000,
                         std::to_string(ms) + " ms after " + std::to_string(otherMs) + " ms");
      if (ms == 100) {
        EXPECT_LE(run.queries, 30);
      }
    }
  }
}

struct Receipt {
  ExportTiming openDoc, addItem, closeDoc;
};

// A 10-position receipt: open, 10 positions, close, every task `lengthUs`.
std::uint64_t runReceipt(Session& session, Receipt& r, std::uint64_t lengthUs) {
  std::uint64_t waited = runTask(session, r.openDoc, lengthUs).endedUs;
  for (int i = 0; i < 10; ++i) waited += runTask(session, r.addItem, lengthUs).endedUs;
  return waited + runTask(session, r.closeDoc, lengthUs).endedUs;
}

TEST(PollSchedule, RunsOfTheSameExportCostAtMost5PercentOverTheDevice) {
  for (std::uint64_t ms : kLengthsMs) {
    Session session;
    ExportTiming timing;
    const std::uint64_t length = ms * 1000;
    // A 50-line text document from the session's first task on.
    std::uint64_t fifty = 0;
    for (int i = 0; i < 50; ++i) fifty += runTask(session, timing, length).endedUs;
    EXPECT_LE(fifty, 50 * length * 105 / 100) << ms << " ms, 50 tasks";
    // The 10 positions of a receipt once the export has been timed.
    std::uint64_t ten = 0;
    for (int i = 0; i < 10; ++i) {
      const TaskRun run = runTask(session, timing, length);
      EXPECT_EQ(1, run.queries) << ms << " ms, task " << i;
      ten += run.endedUs;
    }
    EXPECT_LE(ten, 10 * length * 105 / 100) << ms << " ms, 10 tasks";
  }
}

// From the session's second receipt on, every receipt; an export met once a
// receipt (open, close) may still take one query too early while its end is
// found, which costs a shortest wait. Measured at these lengths: at most
// 1.052 (10 ms, the fourth receipt), 1.044 at 12 ms, 1.018 from 37 ms up.
TEST(PollSchedule, ReceiptsAfterTheFirstCostAtMost5PercentAndOneEarlyQueryMore) {
  for (std::uint64_t ms : kLengthsMs) {
    Session session;
    Receipt receipt;
    const std::uint64_t length = ms * 1000;
    runReceipt(session, receipt, length);
    for (int n = 2; n <= 10; ++n)
      EXPECT_LE(runReceipt(session, receipt, length), 12 * length * 105 / 100 + kShortestUs)
          << ms << " ms, receipt " << n;
  }
}

// Off the 5 ms grid the first estimate can be up to a shortest wait late;
// halving towards the floor finds the end within a few tasks. Measured over
// these lengths: a 50-line text document from the first task at most 1.054,
// receipts from the third on at most 1.055, 10 of 2,408 receipts over 1.05
// (the schedule that only stepped down by a hundredth: 1.070 and 1.088).
TEST(PollSchedule, DocumentsOffTheGridStayNearTheDevice) {
  for (std::uint64_t length : finelySpacedLengthsUs()) {
    Session text;
    ExportTiming line;
    std::uint64_t fifty = 0;
    for (int i = 0; i < 50; ++i) fifty += runTask(text, line, length).endedUs;
    EXPECT_LE(fifty, 50 * length * 106 / 100) << length << " us, 50 lines";

    Session till;
    Receipt receipt;
    for (int n = 1; n <= 2; ++n) runReceipt(till, receipt, length);
    for (int n = 3; n <= 10; ++n)
      EXPECT_LE(runReceipt(till, receipt, length), 12 * length * 106 / 100)
          << length << " us, receipt " << n;
  }
}

// The session's first receipt and an export's first ten tasks cost more: the
// first task is found done up to one shortest wait late (12 ms at 15 ms),
// and finding the end may take a query too early, which costs another.
// Measured: the first receipt 1.099 at 10 and 12 ms, 1.019 at 37 ms; the
// first ten tasks 1.080, 1.118 and 1.023.
TEST(PollSchedule, FirstTasksOfASessionCostAtMostTwoShortestWaitsMore) {
  for (std::uint64_t ms : kLengthsMs) {
    const std::uint64_t length = ms * 1000;
    Session session;
    ExportTiming timing;
    std::uint64_t ten = 0;
    for (int i = 0; i < 10; ++i) ten += runTask(session, timing, length).endedUs;
    EXPECT_LE(ten, 10 * length * 105 / 100 + 2 * kShortestUs) << ms << " ms, ten tasks";
    Session till;
    Receipt receipt;
    EXPECT_LE(runReceipt(till, receipt, length), 12 * length * 105 / 100 + 2 * kShortestUs)
        << ms << " ms, first receipt";
  }
}

// A session of every document kind, again and again: single tasks (a
// shift's open and close, a cash deposit's two, a report) among receipts and
// text documents. An export met once a cycle must not guess its end halfway
// to its floor (a query too early costs a shortest wait, half of a 10 ms
// task): from its second task on it waits within 5% of its task, as the
// exports timed over many tasks do.
TEST(PollSchedule, SingleTasksAmongOtherDocumentsWaitWithin5PercentAfterTheFirst) {
  for (std::uint64_t ms : {10, 12, 15, 20, 37, 53, 100, 250, 1000}) {
    const std::uint64_t length = ms * 1000;
    Session session;
    ExportTiming closeShift, openShift, report, line;
    Receipt receipt;
    for (int cycle = 1; cycle <= 4; ++cycle) {
      const std::uint64_t waits[] = {runTask(session, closeShift, length).endedUs,
                                     runTask(session, openShift, length).endedUs,
                                     runTask(session, report, length).endedUs};
      runReceipt(session, receipt, length);
      for (int i = 0; i < 50; ++i) runTask(session, line, length);
      for (std::uint64_t waited : waits) {
        if (cycle == 1) expectUntimedBound({waited, 0, PollEnd::done}, length, std::to_string(ms) + " ms");
        else EXPECT_LE(waited, length * 105 / 100) << ms << " ms, cycle " << cycle;
      }
    }
  }
}

// A session's cycle of every document kind, as a till runs it: a shift's
// close and open, a cash deposit (a document's open and close), a report,
// receipts of 1 and 10 positions, a correction (open, one line, close) and
// 50 text lines. A receipt's close takes a little longer than a deposit's
// (`closeExtraUs`): the close's end known from a deposit, or taught by the
// positions, comes too early for it, which costs a shortest wait once, not
// at every receipt. From the second cycle on every document waits within 5%.
struct Till {
  ExportTiming closeShift, openShift, openDoc, addItem, closeDoc, report, line;
};
struct Document {
  const char* name;
  std::vector<ExportTiming Till::*> tasks;
  bool fiscalClose;  // its last task is a receipt's close
};
const Document kCycle[] = {
    {"CloseShift", {&Till::closeShift}, false},
    {"OpenShift", {&Till::openShift}, false},
    {"CashInOutcome", {&Till::openDoc, &Till::closeDoc}, false},
    {"PrintXReport", {&Till::report}, false},
    {"ProcessCheck, 1 position", {&Till::openDoc, &Till::addItem, &Till::closeDoc}, true},
    {"ProcessCheck, 10 positions",
     {&Till::openDoc, &Till::addItem, &Till::addItem, &Till::addItem, &Till::addItem,
      &Till::addItem, &Till::addItem, &Till::addItem, &Till::addItem, &Till::addItem,
      &Till::addItem, &Till::closeDoc},
     true},
    {"ProcessCorrectionCheck", {&Till::openDoc, &Till::addItem, &Till::closeDoc}, true},
    {"PrintTextDocument, 50 lines", std::vector<ExportTiming Till::*>(50, &Till::line), false},
};

TEST(PollSchedule, EveryDocumentOfASessionWaitsWithin5PercentAfterItsFirst) {
  for (std::uint64_t ms : {10, 12, 15, 20, 37, 53, 100, 250}) {
    for (std::uint64_t closeExtraUs : {0, 50, 150}) {
      const std::uint64_t length = ms * 1000;
      Session session;
      Till till;
      int receiptsLate = 0;
      for (int cycle = 1; cycle <= 4; ++cycle) {
        for (const Document& d : kCycle) {
          std::uint64_t waited = 0, device = 0;
          for (std::size_t i = 0; i < d.tasks.size(); ++i) {
            const std::uint64_t task =
                length + (d.fiscalClose && i + 1 == d.tasks.size() ? closeExtraUs : 0);
            waited += runTask(session, till.*d.tasks[i], task).endedUs;
            device += task;
          }
          const std::string what = std::to_string(ms) + " ms, " + d.name + ", close " +
                                   std::to_string(closeExtraUs) + " us later, cycle " +
                                   std::to_string(cycle);
          if (cycle == 1) {
            EXPECT_LE(waited, device + d.tasks.size() * kShortestUs) << what;
          } else if (waited > device * 105 / 100) {
            // A receipt's close queried too early: once in the session.
            EXPECT_TRUE(d.fiscalClose) << what << ": " << waited << " us";
            EXPECT_LE(++receiptsLate, 1) << what << ": " << waited << " us";
          }
        }
      }
    }
  }
}

// Every 128 tasks done at the hold the floor is dropped, to follow a device
// that got faster: one hold halfway to it finds the task running, the next
// query goes at the good time, not a shortest wait later (which at 12 ms
// comes just before the end and costs another), and the floor it had holds
// again, rather than the hold stepping down until a query comes too early.
TEST(PollSchedule, LongRunOfASteadyExportCostsNoWaitWhenItsFloorIsDropped) {
  for (std::uint64_t ms : {10, 12, 15, 37, 100}) {
    const std::uint64_t length = ms * 1000;
    Session session;
    ExportTiming other, timing;
    for (int i = 0; i < 3; ++i) runTask(session, other, length);
    for (int i = 0; i < 20; ++i) runTask(session, timing, length);
    for (int i = 20; i < 400; ++i) {
      const TaskRun run = runTask(session, timing, length);
      EXPECT_LE(run.endedUs, length * 103 / 100) << ms << " ms, task " << i;
      EXPECT_LE(run.queries, 2) << ms << " ms, task " << i;
    }
  }
}

TEST(PollSchedule, ExportThatSlowsDownOrSpeedsUpStillEndsNearItsEnd) {
  Session session;
  ExportTiming timing;
  for (int i = 0; i < 3; ++i) runTask(session, timing, 40000);
  // Slower than it was: the early query finds it running, then the usual waits.
  const TaskRun slower = runTask(session, timing, 90000);
  EXPECT_LE(slower.endedUs, 90000 + kShortestUs);
  // It learns the new length again.
  for (int i = 0; i < 2; ++i) runTask(session, timing, 90000);
  EXPECT_LE(runTask(session, timing, 90000).endedUs, 90000u * 105 / 100);
  // Faster: queried at the bound it was known to end by.
  const TaskRun faster = runTask(session, timing, 20000);
  EXPECT_EQ(1, faster.queries);
  EXPECT_LE(faster.endedUs, 90000u * 105 / 100);
}

TEST(PollSchedule, InstantTasksAreQueriedAtOnce) {
  Session session;
  ExportTiming timing;
  for (int i = 0; i < 3; ++i) {
    const TaskRun run = runTask(session, timing, 0);
    EXPECT_EQ(0u, run.endedUs);
    EXPECT_EQ(1, run.queries);
  }
  // Once timed as instant, also in a session that has timed a slow export.
  ExportTiming slow;
  runTask(session, slow, 37000);
  EXPECT_EQ(0u, runTask(session, timing, 0).endedUs);
}

TEST(PollSchedule, TaskStillRunningAt120SecondsHasHung) {
  Session session;
  ExportTiming timing;
  runTask(session, timing, 30000);
  const TaskRun hung = runTask(session, timing, UINT64_MAX);
  EXPECT_EQ(PollEnd::hung, hung.end);
  EXPECT_GE(hung.endedUs, 120000000u);
  EXPECT_LT(hung.endedUs, 120000000u + kLongestUs);
  // One that ends at its last query is not cut off.
  Session again;
  ExportTiming fresh;
  runTask(again, fresh, 30000);
  EXPECT_EQ(PollEnd::done, runTask(again, fresh, hung.endedUs).end);
}

TEST(PollSchedule, FailedQueryEndsThePollAndTeachesNothing) {
  ScriptedClock clock;
  ExportTiming timing;
  SessionPace pace;
  int queries = 0;
  EXPECT_EQ(PollEnd::failed, pollTask(kPollSchedule, clock, timing, pace, clock.now, [&] {
              return ++queries < 3 ? PollAnswer::running : PollAnswer::failed;
            }));
  EXPECT_EQ(3, queries);
  EXPECT_FALSE(timing.timed);
  EXPECT_EQ(0u, pace.holdUs);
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
