// Task calls: start a task, then query it until it ends (device/poll_schedule.h).
#include <chrono>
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

class SystemPollClock : public PollClock {
 public:
  std::uint64_t nowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void sleepMs(unsigned milliseconds) override { platform::sleepMs(milliseconds); }
};

}  // namespace

PollClock& device::systemPollClock() {
  static SystemPollClock clock;
  return clock;
}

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
  const std::uint64_t startedMs = pollClock->nowMs();
  const int started =
      entry.takesRequest
          ? slot<TaskRequestFn>(entry.slot)(handle, kDeviceTimeout, &number,
                                            request ? request : "null", &text)
          : slot<TaskFn>(entry.slot)(handle, kDeviceTimeout, &number, &text);
  if (int code = resultCode(kTaskResults, started)) return code;
  const ZelvarResponse first(text);
  if (!first.valid()) return kProtocolError;
  const int code = answerCode(kFirstTaskAnswers, first.response, first.extended);
  if (code != kGoOn) return code;
  return poll(handle, number, startedMs, result);
}

int ZelvarIntf::poll(std::int32_t handle, std::int32_t task, std::uint64_t startedMs,
                     std::string* result) {
  for (;;) {
    const char* text = nullptr;
    const int queried = slot<QueryFn>(kFremuQuery)(handle, kDeviceTimeout, task, &text);
    if (int code = resultCode(kReadResults, queried)) return code;
    const ZelvarResponse answer(text);
    if (!answer.valid()) return kProtocolError;
    const int code = answerCode(kPollAnswers, answer.response, answer.extended);
    if (code != kGoOn) {
      if (code == kOk && result) *result = text;
      return code;
    }
    const std::uint64_t elapsedMs = pollClock->nowMs() - startedMs;
    if (pollSchedule.limitMs != 0 && elapsedMs >= pollSchedule.limitMs) {
      ZLOG("ZelvarIntf::callTask", "task ", task, " still running after ", elapsedMs, " ms");
      return kUnknownError;
    }
    pollClock->sleepMs(pollWaitMs(pollSchedule, elapsedMs));
  }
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
