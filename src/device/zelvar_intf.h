#pragma once
// The binding to the device library zelvar3: loads it, resolves its exports
// and offers one operation per export. Every operation returns a result code
// (device/result_code.h) made from the library's result and the answer's
// "response" and "extended".
#include <array>
#include <cstdint>
#include <string>

#include "config/log.h"
#include "device/poll_schedule.h"
#include "platform/platform.h"
#include "platform/wide.h"

namespace device {

// Time-out passed with every library call that takes one.
constexpr std::uint16_t kDeviceTimeout = 5000;
// Polling of a running task: a 25th of its elapsed time between two queries,
// at least 5 ms and at most 200 ms, the first query after the export's usual
// duration in this session; after 120 s it has hung (code 5).
constexpr PollSchedule kPollSchedule = {5, 200, 25, 120000, true};
constexpr int kExportCount = 24;

// The task exports, each behind one thin operation of ZelvarIntf.
enum class Task {
  OpenShift,
  CloseShift,
  OpenDoc,
  AddItem,
  AddText,
  SetAgent,
  CloseDoc,
  CancelDoc,
  Print,
  PrintDoc,
  Registration,
  CloseArchive,
  ReportX,
  ReportState,
};
constexpr int kTaskCount = static_cast<int>(Task::ReportState) + 1;

}  // namespace device

class ZelvarIntf {
 public:
  ZelvarIntf() = default;
  // The module stays loaded: the library may keep threads of its own.
  ~ZelvarIntf() = default;
  ZelvarIntf(const ZelvarIntf&) = delete;
  ZelvarIntf& operator=(const ZelvarIntf&) = delete;

  // Loads the library from the path as given and binds all exports. Does
  // nothing once bound; a module that lacked exports is released and the
  // load starts over.
  void load(const platform::WideString& path);
  // True only when the module loaded and all 24 exports were found.
  bool loaded() const { return bound; }
  // "major.minor.patch" from zelvar3_version; empty while not bound.
  std::string version() const;

  // Connects and checks the device's serial number byte for byte. The new
  // handle is stored in `handle` as soon as the library gives it. On codes
  // 1 and 8 the connection is closed here and `handle` set back to 0; on
  // code 2 the handle stays and the caller closes it.
  int open(const std::string& connection, const std::string& expectedSerial,
           std::int32_t& handle, std::string* result = nullptr);
  int close(std::int32_t handle);

  // Read-only device calls; the answer text goes to `result` on success.
  int getInfo(std::int32_t handle, std::string* result = nullptr);
  int getState(std::int32_t handle, std::string* result = nullptr);
  int getFdState(std::int32_t handle, std::string* result = nullptr);

  int fremuEnter(std::int32_t handle);
  int fremuExit(std::int32_t handle);

  // Starts a task and polls it to its end. `request` is sent only to exports
  // that take one (null sends the JSON null). `result` receives the text of
  // the final poll answer on success.
  int callTask(std::int32_t handle, device::Task task, const char* request,
               std::string* result = nullptr);

  int fremuOpenShift(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuCloseShift(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuOpenDoc(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuAddItem(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuAddText(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuSetAgent(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuCloseDoc(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuCancelDoc(std::int32_t handle, std::string* result = nullptr);
  int fremuPrint(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuPrintDoc(std::int32_t handle, const std::string& request, std::string* result = nullptr);
  int fremuRegistration(std::int32_t handle, const std::string& request,
                        std::string* result = nullptr);
  int fremuCloseArchive(std::int32_t handle, const std::string& request,
                        std::string* result = nullptr);
  int fremuReportX(std::int32_t handle, std::string* result = nullptr);
  int fremuReportState(std::int32_t handle, std::string* result = nullptr);

  // The driver keeps kPollSchedule and the system's clock; tests and the
  // bench put in their own. A null clock is the system's.
  void setPolling(const device::PollSchedule& schedule, device::PollClock* clock = nullptr);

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
  int readCall(int index, std::int32_t handle, std::string* result);
  int enterExitCall(int index, std::int32_t handle);
  int poll(std::int32_t handle, device::Task task, std::int32_t number, std::uint64_t startedUs,
           std::string* result);

  bool bound = false;
  platform::ModuleHandle module = nullptr;
  std::array<void*, device::kExportCount> slots{};
  device::PollSchedule pollSchedule = device::kPollSchedule;
  device::PollClock* pollClock = &device::systemPollClock();
  // How long each task export took in this session, and the pace of the
  // latest one timed; forgotten at open.
  std::array<device::ExportTiming, device::kTaskCount> timings{};
  device::SessionPace pace{};
};
