#pragma once
// The binding to the device library zelvar3: loads it, resolves its exports
// and offers one operation per export. Every operation returns a result code
// (codes/result_codes.h) made from the library's result and the answer's
// "response" and "extended".
#include <array>
#include <cstdint>
#include <string>

#include "codes/result_codes.h"
#include "device/answer_codes.h"
#include "device/poll_schedule.h"
#include "device/zelvar_exports.h"
#include "platform/platform.h"
#include "platform/wide.h"
#include "zlog/log.h"

namespace device {

// How a task ended: done; refused by the register in so many words ("response"
// 3 with its "extended", or a request the library would not take), so it did
// nothing; or unsure (no answer, a malformed one, an exception, no end within
// the bound, a refusal of another kind): the register may have done it.
enum class TaskEnd : std::uint8_t { done, refused, unsure };

// All that one operation of the binding produced. Nothing of it is kept in
// the binding: a caller that needs what several calls told folds their
// replies.
struct Reply {
  codes::ResultCode code = codes::kOk;
  // Tasks: how the task ended; unsure for the other calls.
  TaskEnd end = TaskEnd::unsure;
  // The "extended" of the register's refusal in so many words; 0 unless
  // the task ended so.
  std::int32_t refusal = 0;
  // The task's first answer accepted it: the register does the task,
  // whatever became of the answers after.
  bool accepted = false;
  // A call of it on the handle found the handle gone (kHandleGone).
  bool gone = false;
  // It acted on the register (fiscal mode, a task) with the handle still
  // known. zelvar3_close is neither: a gone handle is what it is called for.
  bool acted = false;
  // zelvar3_open: the new connection's handle (see ZelvarIntf::open).
  std::int32_t handle = 0;
  // The answer text (a task's final poll answer) when the code is 0.
  std::string text;
};

// Time-out passed with every library call that takes one.
constexpr std::uint16_t kDeviceTimeout = 5000;
// Polling of a running task: a 25th of its elapsed time between two queries,
// at least 5 ms and at most 200 ms, the first query after the export's usual
// duration in this session; after 120 s it has hung (code 5).
constexpr PollSchedule kPollSchedule = {5, 200, 25, 120000, true};
// Lost answers of a running task's query (a failed call, a text that is not
// JSON) asked again in a row before the wait ends.
constexpr int kLostAnswersAskedAgain = 3;

class ZelvarIntf {
 public:
  static constexpr const char* zlogScope = "ZelvarIntf";

  ZelvarIntf() = default;
  // The module stays loaded: the library may keep threads of its own.
  ~ZelvarIntf() = default;
  ZelvarIntf(const ZelvarIntf&) = delete;
  ZelvarIntf& operator=(const ZelvarIntf&) = delete;

  // Loads the library from the path as given and binds all exports. Does
  // nothing once bound; a module that lacked exports is released and the
  // load starts over.
  void load(const platform::WideString& path);
  // True only when the module loaded and every export was found.
  bool loaded() const { return bound; }
  // "major.minor.patch" from zelvar3_version; empty while not bound.
  std::string version() const;

  // Connects and checks the device's serial number byte for byte. The new
  // connection's handle is the reply's `handle`. On codes 1 and 8 the
  // connection is closed here and `handle` is 0; on code 2 the handle stays
  // and the caller closes it.
  Reply open(const std::string& connection, const std::string& expectedSerial);
  Reply close(std::int32_t handle);

  // The reads and fiscal mode in and out, one operation each; the tasks
  // through callTask by their row of kExports (zelvar_exports.h).

  // Reads: zelvar3_get_info, zelvar3_get_state, zelvar3_get_fdstate.
  Reply getInfo(std::int32_t handle);
  Reply getState(std::int32_t handle);
  Reply getFdState(std::int32_t handle);
  // Fiscal mode in and out: zelvar3_fremu_enter, zelvar3_fremu_exit.
  Reply fremuEnter(std::int32_t handle);
  Reply fremuExit(std::int32_t handle);
  // Starts the task of a task export (kFremuOpenDoc, kFremuAddItem, ...) and
  // polls it to its end. `request` goes only to the exports that take one
  // (the JSON null unless given); a slot that is no task gives code 5.
  Reply callTask(std::int32_t handle, Export task, const std::string& request = "null");

  // The driver keeps kPollSchedule and the system's clock; tests and the
  // bench put in their own. A null clock is the system's.
  void setPolling(const PollSchedule& schedule, PollClock* clock = nullptr);

 private:
  // Every call into the library goes through here; what was logged before
  // it reaches the file first, so a crash in the library loses none of it.
  template <typename Fn>
  Fn slot(int index) const {
    zlog::flush();
    return reinterpret_cast<Fn>(slots[index]);
  }
  // An answer's status numbers; false when the answer does not read (the
  // full reader has logged why).
  static bool readStatus(const char* text, std::int32_t& response, std::int32_t& extended);
  // A call that answers at once (a read, fiscal mode in or out): the answer
  // maps to a code by `how.answers`; on 0 its text is the reply's.
  struct AnswerCall {
    const Table<AnswerRow, 6>* answers;
    bool acts;  // it acts on the register
  };
  static constexpr AnswerCall kReadCall{&kReadAnswers, false};
  static constexpr AnswerCall kEnterExitCall{&kEnterExitAnswers, true};
  Reply answerCall(int index, std::int32_t handle, const AnswerCall& how);
  void readAnswer(int index, std::int32_t handle, const AnswerCall& how, Reply& reply);
  // The polls of a task its first answer accepted, into its reply.
  void poll(std::int32_t handle, Export task, std::int32_t number, std::uint64_t startedUs, Reply& reply);

  bool bound = false;
  platform::ModuleHandle module = nullptr;
  std::array<void*, kExportCount> slots{};
  PollSchedule pollSchedule = kPollSchedule;
  PunctualClock pollClock{systemPollClock()};  // over the clock setPolling was given
  // How long each task export took in this session (by slot), and the pace
  // of the latest one timed; forgotten at open.
  std::array<ExportTiming, kExportCount> timings{};
  SessionPace pace{};
};

}  // namespace device
