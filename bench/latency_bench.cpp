// Latency of a 10-position receipt (12 tasks) when the device takes a given
// time per task, against that device time: the binding with the old fixed
// 200 ms wait and with the shipped schedule, and ProcessCheck through the
// binary interface (shipped schedule).
//   latency_bench [--receipts N] [--addin P] [--emulator P]
#include <cstdio>
#include <string>
#include <vector>

#include "device/zelvar_intf.h"
#include "platform/utf.h"
#include "receipt.h"
#include "setup.h"
#include "timing.h"
#include "till.h"

using namespace bench;

namespace {

constexpr device::PollSchedule kFixed200 = {200, 200, 0, 0, false};
constexpr int kPositions = 10;

// The receipt's calls through the binding, as the handler makes them.
bool receiptThroughBinding(ZelvarIntf& intf, std::int32_t handle,
                           const std::vector<DeviceCall>& calls) {
  for (const DeviceCall& c : calls) {
    int code = -1;
    if (c.exportName == "zelvar3_fremu_open_doc") code = intf.fremuOpenDoc(handle, c.request);
    else if (c.exportName == "zelvar3_fremu_add_item") code = intf.fremuAddItem(handle, c.request);
    else if (c.exportName == "zelvar3_fremu_close_doc") {
      std::string answer;
      code = intf.fremuCloseDoc(handle, c.request, &answer);
    }
    if (code != 0) return false;
  }
  return true;
}

template <typename Receipt>
double meanSeconds(int receipts, Receipt receipt, bool& ok) {
  const auto start = Clock::now();
  for (int i = 0; i < receipts; ++i) ok = receipt() && ok;
  return secondsSince(start) / receipts;
}

}  // namespace

int main(int argc, char** argv) {
  const int receipts = std::stoi(option(argc, argv, "receipts", "3"));
  const Paths paths = pathsFrom(argc, argv);
  Bench b(paths);
  HostMemory memory;
  const std::vector<DeviceCall> calls = receiptCalls(kPositions);
  const std::string package = receiptPackage(kPositions);

  ZelvarIntf intf;
  intf.load(platform::utf8ToUtf16(paths.emulator));
  if (!intf.loaded()) {
    std::fprintf(stderr, "the binding does not load %s\n", paths.emulator.c_str());
    return 1;
  }

  std::printf("10-position receipt (%zu tasks), mean of %d receipts (1 at 500 ms)\n",
              calls.size(), receipts);
  std::printf("%8s %10s %12s %7s %12s %7s %12s %7s\n", "task ms", "device s", "fixed 200", "x",
              "following", "x", "ProcessCheck", "x");
  bool allOk = true;
  for (int taskMs : {10, 30, 100, 500}) {
    const int n = taskMs >= 500 ? 1 : receipts;
    b.freshRegister("{\"task_ms\":" + std::to_string(taskMs) + "}");
    std::int32_t handle = 0;
    intf.open("127.0.0.22", kSerial, handle);
    intf.fremuEnter(handle);
    const double device = calls.size() * taskMs / 1000.0;

    bool ok = true;
    intf.setPolling(kFixed200);
    const double fixed = meanSeconds(n, [&] { return receiptThroughBinding(intf, handle, calls); }, ok);
    intf.setPolling(device::kPollSchedule);
    const double following =
        meanSeconds(n, [&] { return receiptThroughBinding(intf, handle, calls); }, ok);
    Till till(b.library, memory, kSerial);
    double driver = 0;
    bool driverOk = till.open();
    if (driverOk) driver = meanSeconds(n, [&] { return till.processCheck(package); }, driverOk);
    till.close();
    allOk = allOk && ok;
    if (driverOk)
      std::printf("%8d %10.2f %12.3f %7.2f %12.3f %7.2f %12.3f %7.2f\n", taskMs, device, fixed,
                  fixed / device, following, following / device, driver, driver / device);
    else
      std::printf("%8d %10.2f %12.3f %7.2f %12.3f %7.2f %12s\n", taskMs, device, fixed,
                  fixed / device, following, following / device, "n/a");
    intf.close(handle);
  }
  if (!allOk) std::printf("a receipt through the binding failed\n");
  return allOk ? 0 : 2;
}
