// Tasks: answered at once with a number, then "still running" (3/103) for
// the configured polls or device time, then their final answer.
#include <chrono>
#include <thread>

#include "fixture.h"

namespace emutest {
namespace {

// Calls the exports directly instead of through run, which would poll the task to its end and hide
// the answers in between.
class Tasks : public Register {
 public:
  // Gives back the task number without polling. The export's result must be 0 even when the
  // register refuses the work, as the refusal comes with the query.
  int submit_open_shift() {
    int task = 0;
    const char* text = nullptr;
    EXPECT_EQ(zelvar3_fremu_open_shift(handle, kTimeout, &task, R"({"user_name":"A"})", &text), 0);
    return task;
  }
  // An on_handle of 0 means the fixture's own connection.
  json query(int task, int on_handle = 0) {
    const char* text = nullptr;
    EXPECT_EQ(zelvar3_fremu_query(on_handle ? on_handle : handle, kTimeout, task, &text), 0);
    return json::parse(text);
  }
  static bool running(const json& answer) { return answer["response"] == 3 && answer["extended"] == 103; }
};

TEST_F(Tasks, PollsAnswerRunningAsOftenAsConfigured) {
  for (int polls : {0, 1, 3}) {
    reset({{"task_polls", polls}});
    int task = submit_open_shift();
    for (int i = 0; i < polls; ++i) {
      json a = query(task);
      EXPECT_TRUE(running(a)) << "poll " << i + 1 << " of " << polls << ": " << a.dump();
      EXPECT_EQ(a["data"]["task_id"], task);
    }
    // With 0 polls configured the loop above is skipped and the very first query must give the
    // final answer.
    json final = query(task);
    EXPECT_EQ(final["response"], 0) << final.dump();
    EXPECT_EQ(final["data"]["shift_id"], 1);
    EXPECT_EQ(query(task), final) << "a finished task keeps its answer";
  }
}

TEST_F(Tasks, ATaskRunsForTheConfiguredDeviceTime) {
  reset({{"task_ms", 300}});
  // Taken before the task is submitted, so the measured time cannot come out shorter than the
  // task's own.
  auto start = std::chrono::steady_clock::now();
  int task = submit_open_shift();
  int polls = 0;
  // The cap ends a task that never finishes after at least 1000 x 20 ms = 20 s, and the last check
  // then fails.
  while (running(query(task)) && polls < 1000) {
    ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  EXPECT_GT(polls, 0);
  EXPECT_LT(polls, 1000);
}

TEST_F(Tasks, TheRegisterActsWhenTheTaskIsGiven) {
  // The work is done at once; the polls only report its end.
  reset({{"task_polls", 5}});
  submit_open_shift();
  EXPECT_EQ(fdstate()["fd_shift_state"], 1);
}

TEST_F(Tasks, UnknownTasksAreInputErrors) {
  int task = submit_open_shift();
  int other = zemu_client::open_entered();
  const json kUnknown = {{"response", 3}, {"extended", 106}};
  EXPECT_EQ(query(task + 1), kUnknown);
  EXPECT_EQ(query(task, other), kUnknown) << "another connection's task";
  EXPECT_EQ(query(0), kUnknown);
  ASSERT_EQ(zelvar3_close(handle), 0);
  // query uses this handle by default, so it must name the new connection before the old task
  // number is tried on it.
  handle = zemu_client::open_entered();
  EXPECT_EQ(query(task), kUnknown) << "closing drops the connection's tasks";
}

TEST_F(Tasks, NumbersGrowAndRefusalsStillGetATask) {
  int first = submit_open_shift();
  // The first call has already opened the shift, so this one is refused, yet it still gets a
  // higher number under which the refusal can be read.
  int second = submit_open_shift();
  EXPECT_GT(second, first);
  json refused = query(second);
  EXPECT_EQ(refused["response"], 3);
  EXPECT_EQ(refused["extended"], 107);
}

}  // namespace
}  // namespace emutest
