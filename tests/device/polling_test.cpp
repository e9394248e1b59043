// Polling of a running task against the simulated register: when the
// queries go out, and when a task that never ends is given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "support/emulator_control.h"

namespace {

using nlohmann::json;
using namespace device;
using namespace codes;

constexpr const char* kSerial = "0012345678";

EmulatorControl& emulator() { return EmulatorControl::instance(); }

// Time that moves only by the waits of the poll, so that two minutes of
// polling take no time.
class SteppedClock : public PollClock {
 public:
  std::uint64_t nowUs() override { return now; }
  void sleepUs(std::uint64_t microseconds) override {
    waits.push_back(microseconds);
    now += microseconds;
  }
  std::uint64_t now = 1000000000;
  std::vector<std::uint64_t> waits;
};

class Polling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
    intf.load(emulator().path());
    ASSERT_TRUE(intf.loaded());
  }

  std::int32_t connect(const json& taskTiming) {
    json config = taskTiming;
    config["serial"] = kSerial;
    emulator().reset(config);
    const device::Reply opened = intf.open("192.168.0.10", kSerial);
    EXPECT_EQ(kOk, opened.code);
    const std::int32_t handle = opened.handle;
    EXPECT_EQ(kOk, intf.fremuEnter(handle).code);
    emulator().clearJournal();
    return handle;
  }

  static std::vector<json> polls() { return emulator().calls("zelvar3_fremu_query"); }

  ZelvarIntf intf;
};

TEST_F(Polling, FirstQueryAtOnceThenAfterTheExportsUsualDuration) {
  SteppedClock clock;
  intf.setPolling(kPollSchedule, &clock);
  std::int32_t handle = connect({{"task_polls", 3}});
  device::Reply reply = intf.callTask(handle, device::kFremuReportState);
  ASSERT_EQ(kOk, reply.code);
  // Queries at 0, 5, 10 ms answer "still running"; the one at 15 ms ends it.
  EXPECT_EQ((std::vector<std::uint64_t>{5000, 5000, 5000}), clock.waits);
  auto queries = polls();
  ASSERT_EQ(4u, queries.size());
  EXPECT_EQ(queries.back()["answer"].get<std::string>(), reply.text);

  // The next task of that export is first queried between 10 and 15 ms; the
  // emulator counts queries, not time, so it still runs then.
  clock.waits.clear();
  reply = intf.callTask(handle, device::kFremuReportState);
  ASSERT_EQ(kOk, reply.code);
  EXPECT_EQ((std::vector<std::uint64_t>{12500, 5000, 5000, 5000}), clock.waits);
  // Another export has not been timed: first queried within a shortest
  // wait, so that its queries fall on the first one's hold (found running
  // at 22.5 ms, it moved to two steps of 150 us past that: 2.8 ms, then
  // every 5 ms).
  clock.waits.clear();
  ASSERT_EQ(kOk, intf.callTask(handle, device::kFremuReportX).code);
  EXPECT_EQ((std::vector<std::uint64_t>{2800, 5000, 5000, 5000}), clock.waits);

  // A new connection times its tasks anew.
  intf.fremuExit(handle);
  intf.close(handle);
  handle = connect({{"task_polls", 3}});
  clock.waits.clear();
  reply = intf.callTask(handle, device::kFremuReportState);
  ASSERT_EQ(kOk, reply.code);
  EXPECT_EQ((std::vector<std::uint64_t>{5000, 5000, 5000}), clock.waits);
}

// A system clock's sleep wakes late, by more for a longer one (here 100 us
// and a 50th). Ten waits of 5 ms that each woke late would put the query
// that finds the task done 2 ms past its end; they last what the schedule
// asks for but the first, which has nothing to go by.
TEST_F(Polling, WaitsLastWhatTheyAskForOnAClockThatWakesLate) {
  class LateClock : public SteppedClock {
   public:
    void sleepUs(std::uint64_t microseconds) override {
      SteppedClock::sleepUs(microseconds + 100 + microseconds / 50);
    }
  } clock;
  intf.setPolling(kPollSchedule, &clock);
  const std::int32_t handle = connect({{"task_polls", 10}});
  const std::uint64_t start = clock.now;
  ASSERT_EQ(kOk, intf.callTask(handle, device::kFremuReportState).code);
  EXPECT_EQ(11u, polls().size());
  EXPECT_GE(clock.now - start, 50000u);
  EXPECT_LE(clock.now - start, 50000u + 100 + 5000 / 50);
}

TEST_F(Polling, TaskStillRunningAfter120SecondsEndsWithUnknownError) {
  SteppedClock clock;
  intf.setPolling(kPollSchedule, &clock);
  const std::uint64_t start = clock.now;
  const std::int32_t handle = connect({{"task_polls", 1000000}});
  const device::Reply hung = intf.callTask(handle, device::kFremuReportState);
  EXPECT_EQ(kUnknownError, hung.code);
  EXPECT_EQ("", hung.text);

  // It gave up at the first "still running" past the limit, having waited
  // at most 200 ms at a time: no more than five queries a second.
  std::uint64_t waited = 0;
  for (std::uint64_t wait : clock.waits) {
    EXPECT_LE(wait, 200000u);
    waited += wait;
  }
  EXPECT_EQ(clock.now - start, waited);
  ASSERT_FALSE(clock.waits.empty());
  EXPECT_GE(waited, 120000000u);
  EXPECT_LT(waited - clock.waits.back(), 120000000u);
  const std::size_t queries = polls().size();
  EXPECT_EQ(clock.waits.size() + 1, queries);
  EXPECT_LT(queries, 5u * 120 + 120);

  // A task that ends with that same last query is not cut off.
  SteppedClock again;
  intf.setPolling(kPollSchedule, &again);
  const std::int32_t second = connect({{"task_polls", static_cast<int>(queries) - 1}});
  EXPECT_EQ(kOk, intf.callTask(second, device::kFremuReportState).code);
  EXPECT_EQ(queries, polls().size());
}

// A query whose answer is lost (a failed call, a text that is not JSON) is
// sent again, up to three times in a row; the register's own answer, whole
// or not, and a handle gone end the wait at once.
TEST_F(Polling, LostQueryAnswersAreAskedAgainThreeTimesInARow) {
  const json lost = {{"result", -3}};
  const json notJson = {{"text", "link busy"}};
  const json malformed = {{"patch", {{"extended", 4294967296LL}}}};
  const json gone = {{"result", -1}};
  const struct {
    const char* what;
    int running;               // the register's "still running" answers before its final one
    std::vector<json> faults;  // on the task's queries 1, 2, ... (null: none)
    ResultCode code;
    std::size_t queries;
  } rows[] = {
      {"one lost", 0, {lost}, kOk, 2},
      {"three lost in a row", 0, {lost, notJson, lost}, kOk, 4},
      {"four lost in a row", 0, {lost, lost, notJson, lost}, kProtocolError, 4},
      {"lost, still running, lost three times", 1, {lost, json(), lost, lost, lost}, kOk, 6},
      {"the register's malformed answer", 0, {malformed}, kProtocolError, 1},
      {"the handle gone", 0, {gone}, kInvalidDeviceId, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SteppedClock clock;
    intf.setPolling(kPollSchedule, &clock);
    const std::int32_t handle = connect({{"task_polls", row.running}});
    for (std::size_t i = 0; i < row.faults.size(); ++i) {
      if (row.faults[i].is_null()) continue;
      json f = row.faults[i];
      f["export"] = "zelvar3_fremu_query";
      f["call"] = i + 1;
      emulator().inject(f);
    }
    const device::Reply reply = intf.callTask(handle, device::kFremuReportState);
    const std::string& text = reply.text;
    EXPECT_EQ(row.code, reply.code);
    EXPECT_EQ(row.queries, polls().size());
    if (row.code == kOk) {
      EXPECT_EQ(polls().back()["answer"].get<std::string>(), text);
    }
    emulator().clearFaults();
  }
}

// With the system's clock a task of 30 ms device time costs about that;
// waiting 200 ms between queries it would cost at least 200 ms. A loaded
// machine may wake the thread late once, so the best of a few tries counts:
// polling that waits too long misses the bound in every one.
TEST_F(Polling, ShortDeviceTaskCostsAboutItsDeviceTime) {
  const auto bound = std::chrono::milliseconds(kPollSchedule.longestWaitMs);
  auto best = std::chrono::steady_clock::duration::max();
  for (int attempt = 0; attempt < 5 && best >= bound; ++attempt) {
    const std::int32_t handle = connect({{"task_ms", 30}});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(kOk, intf.callTask(handle, device::kFremuReportState).code);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(30));
    EXPECT_GE(polls().size(), 2u);
    best = std::min(best, elapsed);
    intf.fremuExit(handle);
    intf.close(handle);
  }
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(best).count(), kPollSchedule.longestWaitMs)
      << "the best of the tries, in ms";
}

}  // namespace
