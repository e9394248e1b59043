/*
 * Keeps submitted tasks and releases each answer once its polls are used up and its time has come.
 * A task is reached only with the handle it was submitted under; set_final ends one early, and
 * each submit trims the table.
 */
#include "tasks.h"

namespace zemu {
namespace {

constexpr size_t kKeptTasks = 256;     // finished tasks stay queryable up to this many
constexpr size_t kMostTasks = 4096;    // beyond this, the oldest go even unfinished

}  // namespace

int TaskTable::submit(int handle, std::string final_answer, int polls, int milliseconds) {
  int id = next_;
  // Wraps from the largest int to 1, so numbers stay positive.
  next_ = next_ == 0x7FFFFFFF ? 1 : next_ + 1;
  tasks_[id] = Task{handle, std::move(final_answer), polls,
                    Clock::now() + std::chrono::milliseconds(milliseconds), false};
  forget_old();
  return id;
}

TaskTable::Poll TaskTable::poll(int handle, int task, std::string& answer) {
  auto it = tasks_.find(task);
  if (it == tasks_.end() || it->second.handle != handle) return Poll::unknown;
  Task& t = it->second;
  if (!t.finished) {
    // Worked out before the count goes down: with 2 polls and no delay, two calls answer running
    // and the third finished.
    bool waiting = t.polls_left > 0 || Clock::now() < t.ready_at;
    if (t.polls_left > 0) --t.polls_left;
    if (waiting) return Poll::running;
    t.finished = true;
  }
  answer = t.final_answer;
  return Poll::finished;
}

void TaskTable::set_final(int handle, int task, std::string final_answer) {
  auto it = tasks_.find(task);
  if (it == tasks_.end() || it->second.handle != handle) return;
  it->second.final_answer = std::move(final_answer);
  it->second.finished = true;
}

void TaskTable::drop_handle(int handle) {
  for (auto it = tasks_.begin(); it != tasks_.end();) it = it->second.handle == handle ? tasks_.erase(it) : std::next(it);
}

void TaskTable::forget_old() {
  for (auto it = tasks_.begin(); tasks_.size() > kKeptTasks && it != tasks_.end();)
    it = it->second.finished ? tasks_.erase(it) : std::next(it);
  while (tasks_.size() > kMostTasks) tasks_.erase(tasks_.begin());
}

}  // namespace zemu
