// Task calls: start a task, then query it until it ends (device/poll_schedule.h).
#include <optional>

#include <nlohmann/json.hpp>

#include "codes/result_codes.h"
#include "device/answer_codes.h"
#include "device/exchange_log.h"
#include "device/zelvar_exports.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_response.h"
#include "zlog/log.h"

namespace device {

namespace {

// The register's own refusal: "response" 3 with the reason in "extended".
bool clearRefusal(std::int32_t response, std::int32_t extended) {
  // A "response" of 3 with "extended" 0 does not count, and leaves the task's end unsure.
  return response == 3 && extended != 0;
}

}  // namespace

// Call it between tasks: callTask takes the start time from pollClock, and poll measures against
// the same clock. A null clock selects the system one.
void ZelvarIntf::setPolling(const PollSchedule& schedule, PollClock* clock) {
  pollSchedule = schedule;
  pollClock.wrap(clock ? *clock : systemPollClock());
}

Reply ZelvarIntf::callTask(std::int32_t handle, Export task, const std::string& request) {
  Reply reply;
  if (!bound) return reply.code = codes::kLibraryNotLoaded, reply;
  if (task < 0 || task >= kExportCount || !isTask(task)) return reply.code = codes::kUnknownError, reply;
  int number = 0;
  const char* text = nullptr;
  // The device starts the task with this call: its time runs from here. The
  // call is made here and not through a helper, so that a stack in the
  // library is short to read.
  const std::uint64_t startedUs = pollClock.nowUs();
  int started = 0;
  try {
    started = exportShape(task) == Shape::TaskWithRequest
                  ? slot<TaskRequestFn>(task)(handle, kDeviceTimeout, &number, request.c_str(), &text)
                  : slot<TaskFn>(task)(handle, kDeviceTimeout, &number, &text);
  } catch (...) {
    rethrowLogged(task);
  }
  logExchange(task, started, number, text);
  reply.gone = started == kHandleGone;
  reply.acted = !reply.gone;
  // A request the library would not take, or a handle it does not know:
  // nothing reached the register.
  if (started == kTaskRequestRefused || started == kHandleGone) reply.end = TaskEnd::refused;
  std::int32_t response = 0, extended = 0;
  std::optional<codes::ResultCode> refused;
  if ((reply.code = resultCode(kTaskResults, started))) {
  } else if (!readStatus(text, response, extended)) {
    reply.code = codes::kProtocolError;
  } else if ((refused = answerCode(kFirstTaskAnswers, response, extended))) {
    reply.code = *refused;
    if (clearRefusal(response, extended)) {
      reply.end = TaskEnd::refused;
      reply.refusal = extended;
    }
  } else {
    reply.accepted = true;
    poll(handle, task, number, startedUs, reply);
  }
  // The answer that failed the task is the last one logged.
  gradeFailedAnswer(reply.code);
  return reply;
}

void ZelvarIntf::poll(std::int32_t handle, Export task, std::int32_t number, std::uint64_t startedUs,
                      Reply& reply) {
  codes::ResultCode& code = reply.code;
  int lostInRow = 0;
  // A query whose answer went missing is asked again, a few times in a row:
  // the task runs on, and ending the wait there would cancel a document the
  // register may be about to print.
  const auto lost = [&](codes::ResultCode why) {
    code = why;
    return ++lostInRow <= kLostAnswersAskedAgain ? PollAnswer::lost : PollAnswer::failed;
  };
  const PollEnd end = pollTask(
      pollSchedule, pollClock, timings[task], pace, startedUs, [&] {
        const char* text = nullptr;
        const int queried = throughLibrary(
            kFremuQuery, [&] { return slot<QueryFn>(kFremuQuery)(handle, kDeviceTimeout, number, &text); });
        logExchange(kFremuQuery, queried, number, text);
        if (queried == kHandleGone) reply.gone = true;
        code = resultCode(kReadResults, queried);
        if (queried == kHandleGone) return PollAnswer::failed;
        if (code != codes::kOk) return lost(code);
        std::int32_t response = 0, extended = 0;
        if (!readStatus(text, response, extended)) {
          // The register's own answer, whole or not, ends the wait.
          if (!text || !nlohmann::json::accept(text)) return lost(codes::kProtocolError);
          code = codes::kProtocolError;
          return PollAnswer::failed;
        }
        lostInRow = 0;
        const std::optional<codes::ResultCode> ended = answerCode(kPollAnswers, response, extended);
        if (!ended) return PollAnswer::running;
        code = *ended;
        if (code != codes::kOk) {
          if (clearRefusal(response, extended)) {
            reply.end = TaskEnd::refused;
            reply.refusal = extended;
          }
          return PollAnswer::failed;
        }
        reply.text = text;
        reply.end = TaskEnd::done;
        return PollAnswer::done;
      });
  if (end == PollEnd::hung) {
    ZLOG("task ", number, " still running after ", (pollClock.nowUs() - startedUs) / 1000, " ms");
    code = codes::kUnknownError;
  }
}

}  // namespace device
