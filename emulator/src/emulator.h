#pragma once
// The one simulated register of the loaded library, with its connections,
// tasks, tape, journal and faults. Every entry point takes mutex() first.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "config.h"
#include "faults.h"
#include "journal.h"
#include "platform.h"
#include "register_state.h"
#include "tape.h"
#include "tasks.h"

namespace zemu {

// Library results besides 0 and handles.
enum LibraryResult {
  kNoDevice = -1,       // the handle names no open device
  kBadArgument = -2,    // a null out-argument, or no connection text
  kRefused = -8,        // a task function refuses its request
  kInternal = -9,       // the library failed inside
};

class Emulator {
 public:
  static Emulator& instance();
  std::mutex& mutex() { return mutex_; }

  // Control side.
  int reset(const char* config_json);
  const char* journal_text();
  void clear_journal();
  int inject(const char* fault_json);
  void clear_faults();
  const char* tape_text();
  const char* tape_layout();
  void clear_tape();
  void advance_clock(long long seconds);
  // The register restarts: every connection goes, its state stays.
  void restart();
  // The register stops answering (no connection opens, every handle is
  // gone) until switched back.
  void set_offline(bool offline);

  // The device exports, by the shapes of their arguments.
  int version(int* major, int* minor, int* patch, int* build);
  int open(const char* connection, std::uint16_t timeout, const char** response);
  int close(int handle);
  int plain(const char* name, int handle, std::uint16_t timeout, const char** response);
  int fd_tag(int handle, std::uint16_t timeout, int tag, const char** response);
  int query(int handle, std::uint16_t timeout, int task, const char** response);
  int task(const char* name, int handle, std::uint16_t timeout, int* task, const char* request, bool takes_request,
           const char** response);

  // The answer of a call that failed inside the library.
  int internal_failure(const char** response);

 private:
  struct Connection {
    bool entered = false;
    std::int64_t restarts = 0;  // the register's restarts when it was made
  };
  struct CallResult {
    int result = 0;
    std::string answer = "{}";
    std::optional<int> task;
    std::string note;
    bool changed = false;  // the register changed: save its state
  };
  struct Snapshot {
    Register reg;
    std::map<int, Connection> connections;
    TaskTable tasks;
    Tape tape;
  };
  // The register and tape before a task's work.
  struct TaskUndo {
    int handle = 0;
    int task = 0;
    Register reg;
    Tape::Mark tape;
  };

  void start();
  void apply(const Config& config);
  CallResult run(JournalEntry& entry, const std::function<CallResult()>& body);
  const char* hand_out(const CallResult& out, const char** response);
  Connection* connection(int handle);
  bool refused(int handle, bool out_arguments, CallResult& r);
  // Every connection goes, with its tasks (of every process, when shared).
  void drop_connections();
  // A shared register: its lock taken and its state read from the file
  // (null when not shared). What changed is saved before the lock goes.
  std::unique_ptr<FileLock> share();
  // A change of the control side, saved in the state file.
  void change_register(const std::function<void()>& change);
  // A control event in the journal, among the calls.
  void note_event(const char* event, const char* note);
  // A refusal patched into a task's final answer: the register had refused,
  // so its work is undone, when it is still the latest change.
  void undo_task(int handle, int task, const std::string& final_answer, CallResult& out);

  std::mutex mutex_;
  bool started_ = false;
  Config config_;
  Register reg_;
  std::map<int, Connection> connections_;
  bool offline_ = false;
  TaskTable tasks_;
  Tape tape_;
  Journal journal_;
  FaultList faults_;
  // The undo of the task whose work changed the register last, while no
  // other call has changed it since; the running task call fills pending_undo_.
  std::optional<TaskUndo> last_task_undo_, pending_undo_;
  // Answer texts per calling thread, so that one thread's text stays valid
  // while another calls in; the threads that called last keep theirs.
  struct Answer {
    std::string text;
    unsigned long long used = 0;
  };
  std::string& answer_of_this_thread();
  std::map<std::thread::id, Answer> answers_;
  unsigned long long calls_ = 0;
  std::string journal_text_, tape_text_, tape_layout_text_;
};

}  // namespace zemu
