// Driver cost of a receipt: ProcessCheck through the binary interface
// against the instant emulator, beside the floor (the same device calls
// issued straight to the emulator), with the log off and on.
//   receipt_bench [--seconds S] [--rounds R] [--positions 1,10,100,1000]
//                 [--log both|off] [--addin P] [--emulator P]
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "receipt.h"
#include "setup.h"
#include "timing.h"
#include "till.h"

using namespace bench;

namespace {

struct Row {
  int positions;
  std::vector<DeviceCall> calls;  // what the driver sent, replayed as the floor
  Pair off;                       // floor, then the driver with the log off
  Pair on;                        // floor, then the driver with the log on
};

// Records the device calls of one receipt made by the driver; falls back to
// the calls the driver is to make when it cannot make receipts.
std::vector<DeviceCall> recordCalls(Bench& b, Till& till, int positions, bool& driverWorks) {
  b.emulator.clearJournal();
  driverWorks = till.processCheck(receiptPackage(positions));
  if (!driverWorks) {
    std::printf("ProcessCheck answers false (code %ld): the floor uses the expected calls\n",
                till.lastError());
    return receiptCalls(positions);
  }
  std::vector<std::string> others;
  auto calls = b.emulator.recordedTasks(others);
  for (const std::string& o : others) std::printf("note: the driver also called %s\n", o.c_str());
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = std::stod(option(argc, argv, "seconds", "0.5"));
  const int rounds = std::stoi(option(argc, argv, "rounds", "7"));
  Bench b(pathsFrom(argc, argv));
  b.freshRegister();
  HostMemory memory;

  const bool logOn = option(argc, argv, "log", "both") != "off";
  std::vector<Row> rows;
  std::istringstream sizes(option(argc, argv, "positions", "1,10,100,1000"));
  for (std::string n; std::getline(sizes, n, ',');) rows.push_back({std::stoi(n), {}, {}, {}});
  auto clearTape = [&] { b.emulator.clearTape(); };

  bool driverWorks = true;
  {
    Till till(b.library, memory, kSerial);
    if (!till.open()) {
      std::printf("Open fails (code %ld)\n", till.lastError());
      return 1;
    }
    for (Row& r : rows) {
      bool works = false;
      r.calls = recordCalls(b, till, r.positions, works);
      driverWorks = driverWorks && works;
      const std::string package = receiptPackage(r.positions);
      if (int failed = b.emulator.replay(b.directHandle, r.calls)) {
        std::printf("the floor's calls fail (%d of %zu): no figures\n", failed, r.calls.size());
        return 1;
      }
      auto floor = [&] { b.emulator.replay(b.directHandle, r.calls); };
      if (works)
        r.off = alternating(floor, [&] { till.processCheck(package); }, clearTape, rounds, seconds);
      else
        r.off.first = roundSeconds(floor, seconds);
    }
    till.close();
  }
  std::string logPath;
  if (driverWorks && logOn) {
    // The log is set up once per process: every run with it off came first.
    logPath = b.setLog(true);
    Till till(b.library, memory, kSerial);
    till.open();
    for (Row& r : rows) {
      const std::string package = receiptPackage(r.positions);
      r.on = alternating([&] { b.emulator.replay(b.directHandle, r.calls); },
                         [&] { till.processCheck(package); }, clearTape, rounds, seconds);
    }
    till.close();
  }

  std::printf("\nreceipt of n positions, instant device: medians of %d alternating rounds of "
              "%.1f s (ratio: driver / floor per round, [lowest-highest])\n",
              rounds, seconds);
  std::printf("%9s %7s %11s %11s %18s %11s %18s %13s\n", "positions", "calls", "floor us",
              "log off us", "ratio", "log on us", "ratio", "added us/pos");
  for (const Row& r : rows) {
    if (!driverWorks) {
      std::printf("%9d %7zu %11.1f %11s\n", r.positions, r.calls.size(), r.off.first * 1e6, "n/a");
      continue;
    }
    char off[32], on[32];
    std::snprintf(off, sizeof off, "%.2f [%.2f-%.2f]", r.off.ratio, r.off.lowest, r.off.highest);
    std::snprintf(on, sizeof on, "%.2f [%.2f-%.2f]", r.on.ratio, r.on.lowest, r.on.highest);
    std::printf("%9d %7zu %11.1f %11.1f %18s %11.1f %18s %13.2f\n", r.positions, r.calls.size(),
                r.off.first * 1e6, r.off.second * 1e6, off, r.on.second * 1e6, on,
                (r.off.second - r.off.first) * 1e6 / r.positions);
  }
  if (!logPath.empty()) std::printf("log file: %llu bytes\n", fileBytes(logPath));
  return driverWorks ? 0 : 2;
}
