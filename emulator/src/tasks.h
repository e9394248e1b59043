#pragma once
// Tasks the register works on: each has its final answer from the start and
// reports "still running" until its polls and its device time have passed.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace zemu {

class TaskTable {
 public:
  using Clock = std::chrono::steady_clock;

  // Returns the new task's number (above 0).
  int submit(int handle, std::string final_answer, int polls, int milliseconds);

  enum class Poll { unknown, running, finished };
  // The state of the task; for a finished one, its final answer in answer.
  Poll poll(int handle, int task, std::string& answer);

  // Makes a task finished with this final answer, which later polls repeat.
  void set_final(int handle, int task, std::string final_answer);

  void drop_handle(int handle);

 private:
  struct Task {
    int handle;
    std::string final_answer;
    int polls_left;
    Clock::time_point ready_at;
    bool finished;
  };
  void forget_old();
  std::map<int, Task> tasks_;
  int next_ = 1;
};

}  // namespace zemu
