// Task calls: start a task, then query it until it ends (device/poll_schedule.h).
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
  return response == 3 && extended != 0;
}

}  // namespace

void ZelvarIntf::setPolling(const PollSchedule& schedule, PollClock* clock) {
  pollSchedule = schedule;
  pollClock.wrap(clock ? *clock : systemPollClock());
}

codes::ResultCode ZelvarIntf::callTask(std::int32_t handle, Export task, const char* request,
                         std::string* result) {
  // The answer that failed the task is the last one logged.
  const codes::ResultCode code = runTask(handle, task, request, result);
  gradeFailedAnswer(code);
  return code;
}

codes::ResultCode ZelvarIntf::runTask(std::int32_t handle, Export task, const char* request,
                         std::string* result) {
  taskEnd = TaskEnd::unsure;
  if (!bound) return codes::kLibraryNotLoaded;
  if (task < 0 || task >= kExportCount || !isTask(task)) return codes::kUnknownError;
  int number = 0;
  const char* text = nullptr;
  // The device starts the task with this call: its time runs from here.
  const std::uint64_t startedUs = pollClock.nowUs();
  const int started = throughLibrary(task, [&] {
    return exportShape(task) == Shape::TaskWithRequest
               ? slot<TaskRequestFn>(task)(handle, kDeviceTimeout, &number, request ? request : "null", &text)
               : slot<TaskFn>(task)(handle, kDeviceTimeout, &number, &text);
  });
  logExchange(task, started, number, text);
  noteResult(started, true);
  // A request the library would not take, or a handle it does not know:
  // nothing reached the register.
  refusal = 0;
  accepted = false;
  if (started == kTaskRequestRefused || started == kHandleGone) taskEnd = TaskEnd::refused;
  if (const codes::ResultCode code = resultCode(kTaskResults, started)) return code;
  std::int32_t response = 0, extended = 0;
  if (!readStatus(text, response, extended)) return codes::kProtocolError;
  if (const std::optional<codes::ResultCode> code = answerCode(kFirstTaskAnswers, response, extended)) {
    if (clearRefusal(response, extended)) {
      taskEnd = TaskEnd::refused;
      refusal = extended;
    }
    return *code;
  }
  accepted = true;
  return poll(handle, task, number, startedUs, result);
}

codes::ResultCode ZelvarIntf::poll(std::int32_t handle, Export task, std::int32_t number,
                     std::uint64_t startedUs, std::string* result) {
  codes::ResultCode code = codes::kOk;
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
        noteResult(queried, false);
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
            taskEnd = TaskEnd::refused;
            refusal = extended;
          }
          return PollAnswer::failed;
        }
        if (result) *result = text;
        taskEnd = TaskEnd::done;
        return PollAnswer::done;
      });
  if (end == PollEnd::hung) {
    ZLOG("task ", number, " still running after ", (pollClock.nowUs() - startedUs) / 1000, " ms");
    return codes::kUnknownError;
  }
  return code;
}

// The task operations, one per task export.
codes::ResultCode ZelvarIntf::fremuOpenShift(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuOpenShift, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuCloseShift(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuCloseShift, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuOpenDoc(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuOpenDoc, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuCloseDoc(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuCloseDoc, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuPrint(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuPrint, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuAddItem(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuAddItem, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuAddText(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuAddText, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuRegistration(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuRegistration, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuSetAgent(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuSetAgent, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuCloseArchive(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuCloseArchive, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuPrintDoc(std::int32_t handle, const std::string& request, std::string* result) {
  return callTask(handle, kFremuPrintDoc, request.c_str(), result);
}

codes::ResultCode ZelvarIntf::fremuCancelDoc(std::int32_t handle, std::string* result) {
  return callTask(handle, kFremuCancelDoc, nullptr, result);
}

codes::ResultCode ZelvarIntf::fremuReportX(std::int32_t handle, std::string* result) {
  return callTask(handle, kFremuReportX, nullptr, result);
}

codes::ResultCode ZelvarIntf::fremuReportState(std::int32_t handle, std::string* result) {
  return callTask(handle, kFremuReportState, nullptr, result);
}

}  // namespace device
