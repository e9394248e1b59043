// Task calls: start a task, then query it until it ends (device/poll_schedule.h).
#include <iterator>

#include "config/log.h"
#include "device/answer_codes.h"
#include "device/result_code.h"
#include "device/zelvar_exports.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_response.h"

using namespace device;

namespace {

struct TaskExport {
  Export slot;
  bool takesRequest;
};

// Indexed by device::Task.
constexpr TaskExport kTaskExports[] = {
    {kFremuOpenShift, true},    // OpenShift
    {kFremuCloseShift, true},   // CloseShift
    {kFremuOpenDoc, true},      // OpenDoc
    {kFremuAddItem, true},      // AddItem
    {kFremuAddText, true},      // AddText
    {kFremuSetAgent, true},     // SetAgent
    {kFremuCloseDoc, true},     // CloseDoc
    {kFremuCancelDoc, false},   // CancelDoc
    {kFremuPrint, true},        // Print
    {kFremuPrintDoc, true},     // PrintDoc
    {kFremuRegistration, true}, // Registration
    {kFremuCloseArchive, true}, // CloseArchive
    {kFremuReportX, false},     // ReportX
    {kFremuReportState, false}, // ReportState
};
static_assert(std::size(kTaskExports) == static_cast<std::size_t>(Task::ReportState) + 1,
              "one export per task");

}  // namespace

void ZelvarIntf::setPolling(const PollSchedule& schedule, PollClock* clock) {
  pollSchedule = schedule;
  pollClock = clock ? clock : &systemPollClock();
}

int ZelvarIntf::callTask(std::int32_t handle, Task task, const char* request, std::string* result) {
  if (!bound) return kLibraryNotLoaded;
  const TaskExport& entry = kTaskExports[static_cast<int>(task)];
  int number = 0;
  const char* text = nullptr;
  // The device starts the task with this call: its time runs from here.
  const std::uint64_t startedUs = pollClock->nowUs();
  const int started =
      entry.takesRequest
          ? slot<TaskRequestFn>(entry.slot)(handle, kDeviceTimeout, &number,
                                            request ? request : "null", &text)
          : slot<TaskFn>(entry.slot)(handle, kDeviceTimeout, &number, &text);
  if (int code = resultCode(kTaskResults, started)) return code;
  std::int32_t response = 0, extended = 0;
  if (!readStatus(text, response, extended)) return kProtocolError;
  const int code = answerCode(kFirstTaskAnswers, response, extended);
  if (code != kGoOn) return code;
  return poll(handle, task, number, startedUs, result);
}

int ZelvarIntf::poll(std::int32_t handle, Task task, std::int32_t number, std::uint64_t startedUs,
                     std::string* result) {
  int code = kOk;
  const PollEnd end = pollTask(
      pollSchedule, *pollClock, timings[static_cast<int>(task)], pace, startedUs, [&] {
        const char* text = nullptr;
        const int queried = slot<QueryFn>(kFremuQuery)(handle, kDeviceTimeout, number, &text);
        code = resultCode(kReadResults, queried);
        if (code != kOk) return PollAnswer::failed;
        std::int32_t response = 0, extended = 0;
        if (!readStatus(text, response, extended)) {
          code = kProtocolError;
          return PollAnswer::failed;
        }
        code = answerCode(kPollAnswers, response, extended);
        if (code == kGoOn) return PollAnswer::running;
        if (code != kOk) return PollAnswer::failed;
        if (result) *result = text;
        return PollAnswer::done;
      });
  if (end == PollEnd::hung) {
    ZLOG("ZelvarIntf::callTask", "task ", number, " still running after ",
         (pollClock->nowUs() - startedUs) / 1000, " ms");
    return kUnknownError;
  }
  return code;
}

#define ZELVAR_TASK_WITH_REQUEST(name, task)                                               \
  int ZelvarIntf::name(std::int32_t handle, const std::string& request, std::string* result) { \
    return callTask(handle, Task::task, request.c_str(), result);                          \
  }
#define ZELVAR_TASK(name, task)                                        \
  int ZelvarIntf::name(std::int32_t handle, std::string* result) {    \
    return callTask(handle, Task::task, nullptr, result);              \
  }

ZELVAR_TASK_WITH_REQUEST(fremuOpenShift, OpenShift)
ZELVAR_TASK_WITH_REQUEST(fremuCloseShift, CloseShift)
ZELVAR_TASK_WITH_REQUEST(fremuOpenDoc, OpenDoc)
ZELVAR_TASK_WITH_REQUEST(fremuAddItem, AddItem)
ZELVAR_TASK_WITH_REQUEST(fremuAddText, AddText)
ZELVAR_TASK_WITH_REQUEST(fremuSetAgent, SetAgent)
ZELVAR_TASK_WITH_REQUEST(fremuCloseDoc, CloseDoc)
ZELVAR_TASK(fremuCancelDoc, CancelDoc)
ZELVAR_TASK_WITH_REQUEST(fremuPrint, Print)
ZELVAR_TASK_WITH_REQUEST(fremuPrintDoc, PrintDoc)
ZELVAR_TASK_WITH_REQUEST(fremuRegistration, Registration)
ZELVAR_TASK_WITH_REQUEST(fremuCloseArchive, CloseArchive)
ZELVAR_TASK(fremuReportX, ReportX)
ZELVAR_TASK(fremuReportState, ReportState)
