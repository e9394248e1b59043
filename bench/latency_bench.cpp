// The cashier's wait: a 10-position receipt (12 tasks) and a 50-line text
// document when the device takes a given time per task, against that device
// time. Through the binding with the schedule before this one (a quarter of
// the elapsed time between queries, nothing learned) and with the shipped
// one, in alternating rounds, and ProcessCheck through the binary interface
// (shipped schedule). Each figure is the median of the rounds' ratios to the
// device time, with the lowest and highest.
//   latency_bench [--rounds N] [--tasks 10,12,30,37,100,500] [--addin P] [--emulator P]
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "device/zelvar_intf.h"
#include "driver/receipt_requests.h"
#include "platform/utf.h"
#include "receipt.h"
#include "setup.h"
#include "timing.h"
#include "till.h"
#include "xml/item_kind.h"

using device::ZelvarIntf;
using namespace bench;

namespace {

constexpr device::PollSchedule kQuarter = {5, 200, 4, 120000, false};
constexpr int kPositions = 10;
constexpr int kTextLines = 50;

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

bool textThroughBinding(ZelvarIntf& intf, std::int32_t handle) {
  for (int i = 0; i < kTextLines; ++i) {
    const std::string line = "line " + std::to_string(i + 1) + " of the text document";
    if (intf.fremuPrint(handle, driver::textLineRequest(xml::kTextString, line).text()) != 0)
      return false;
  }
  return true;
}

struct Spread {
  double median = 0, low = 0, high = 0;
};

Spread spreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

std::string shown(const Spread& s) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f [%.3f-%.3f]", s.median, s.low, s.high);
  return text;
}

// Seconds of one run of `work`; clears `ok` when it fails.
double timed(const std::function<bool()>& work, bool& ok) {
  const auto start = Clock::now();
  ok = work() && ok;
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::stoi(option(argc, argv, "rounds", "7"));
  const Paths paths = pathsFrom(argc, argv);
  Bench b(paths);
  HostMemory memory;
  const std::vector<DeviceCall> calls = receiptCalls(kPositions);
  const std::string package = receiptPackage(kPositions);
  std::vector<int> taskLengths;
  std::istringstream lengths(option(argc, argv, "tasks", "10,12,30,37,100,500"));
  for (std::string n; std::getline(lengths, n, ',');) taskLengths.push_back(std::stoi(n));

  ZelvarIntf intf;
  intf.load(platform::utf8ToUtf16(paths.emulator));
  if (!intf.loaded()) {
    std::fprintf(stderr, "the binding does not load %s\n", paths.emulator.c_str());
    return 1;
  }

  std::printf("the cashier's wait / the device's time: medians of %d alternating rounds "
              "[lowest-highest]\n",
              rounds);
  std::printf("%-26s %8s %10s %22s %22s %22s\n", "document", "task ms", "device s",
              "quarter, unlearned", "shipped", "ProcessCheck");
  bool allOk = true;
  auto row = [&](const char* what, int taskMs, double device,
                 const std::function<bool(std::int32_t)>& document, bool withHost) {
    b.freshRegister("{\"task_ms\":" + std::to_string(taskMs) + "}");
    std::int32_t handle = 0;
    intf.open("127.0.0.22", kSerial, handle);
    intf.fremuEnter(handle);
    Till till(b.library, memory, kSerial);
    bool hostOk = withHost && till.open();
    std::vector<double> quarter, shipped, host;
    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
      intf.setPolling(kQuarter);
      quarter.push_back(timed([&] { return document(handle); }, ok) / device);
      intf.setPolling(device::kPollSchedule);
      shipped.push_back(timed([&] { return document(handle); }, ok) / device);
      if (hostOk) host.push_back(timed([&] { return till.processCheck(package); }, hostOk) / device);
    }
    till.close();
    intf.fremuExit(handle);
    intf.close(handle);
    allOk = allOk && ok;
    std::printf("%-26s %8d %10.2f %22s %22s %22s\n", what, taskMs, device,
                shown(spreadOf(quarter)).c_str(), shown(spreadOf(shipped)).c_str(),
                hostOk ? shown(spreadOf(host)).c_str() : "-");
    std::fflush(stdout);
  };
  for (int taskMs : taskLengths)
    row("10-position receipt", taskMs, calls.size() * taskMs / 1000.0,
        [&](std::int32_t handle) { return receiptThroughBinding(intf, handle, calls); }, true);
  for (int taskMs : {12, 100})
    row("50-line text document", taskMs, kTextLines * taskMs / 1000.0,
        [&](std::int32_t handle) { return textThroughBinding(intf, handle); }, false);
  if (!allOk) std::printf("a document through the binding failed\n");
  return allOk ? 0 : 2;
}
