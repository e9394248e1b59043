// The cashier's wait: every document method through the host's interface
// when the device takes a given time per task, against that device time (the
// method's tasks, counted in the emulator's journal, times the task's length).
// A session (one Open) runs a cycle of every method a few times: CloseShift
// (the session's first call), OpenShift, CashInOutcome, PrintXReport,
// ProcessCheck of 1 and of 10 positions, ProcessCorrectionCheck and a
// 50-line PrintTextDocument. The first cycle is each method's first of its
// kind in the session, the others its later calls. Rounds alternate over the
// task lengths, one session each; the long lengths have fewer rounds. Each
// figure is the median of the rounds' ratios, with the lowest and highest;
// beside the first, how far past the device's time it ended, per task; the
// queries are the most one task of the method took. Each round also times
// the later calls with an instant device: the call's own cost, the driver's
// and the emulator's work.
//   latency_bench [--rounds N] [--cycles N] [--tasks 10,12,...] [--addin P] [--emulator P]
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "documents.h"
#include "receipt.h"
#include "setup.h"
#include "timing.h"
#include "till.h"

using namespace bench;

namespace {

struct Method {
  const char* name;
  const char16_t* hostName;
  std::vector<HostArg> (*args)(const HostArg& id);
};

const std::string& receipt(int positions) {
  static const std::string one = receiptPackage(1), ten = receiptPackage(10);
  return positions == 1 ? one : ten;
}
const std::string& fiftyLines() {
  static const std::string text = textDocument(50);
  return text;
}

const Method kMethods[] = {
    {"CloseShift", u"CloseShift",
     [](const HostArg& id) { return std::vector<HostArg>{id, textArg(kOperation), outArg()}; }},
    {"OpenShift", u"OpenShift",
     [](const HostArg& id) { return std::vector<HostArg>{id, textArg(kOperation), outArg()}; }},
    {"CashInOutcome", u"CashInOutcome",
     [](const HostArg& id) {
       return std::vector<HostArg>{id, textArg(kOperation), amountArg(500)};
     }},
    {"PrintXReport", u"PrintXReport",
     [](const HostArg& id) { return std::vector<HostArg>{id, textArg("")}; }},
    {"ProcessCheck, 1 position", u"ProcessCheck",
     [](const HostArg& id) {
       return std::vector<HostArg>{id, textArg(""), textArg(receipt(1)), outArg()};
     }},
    {"ProcessCheck, 10 positions", u"ProcessCheck",
     [](const HostArg& id) {
       return std::vector<HostArg>{id, textArg(""), textArg(receipt(10)), outArg()};
     }},
    {"ProcessCorrectionCheck", u"ProcessCorrectionCheck",
     [](const HostArg& id) { return std::vector<HostArg>{id, textArg(kCorrection), outArg()}; }},
    {"PrintTextDocument, 50 lines", u"PrintTextDocument",
     [](const HostArg& id) { return std::vector<HostArg>{id, textArg(fiftyLines())}; }},
};
constexpr int kMethodCount = sizeof kMethods / sizeof kMethods[0];

// Tasks and queries of the journal since it was cleared.
struct Journal {
  int tasks = 0;
  int queries = 0;
};
Journal counted(EmulatorDirect& emulator) {
  Journal j;
  std::vector<std::string> others;
  j.tasks = static_cast<int>(emulator.recordedTasks(others).size());
  const auto entries = nlohmann::json::parse(emulator.journal(), nullptr, false);
  if (entries.is_array())
    for (const auto& e : entries) j.queries += e.value("export", "") == "zelvar3_fremu_query";
  return j;
}

// One method's figures over the rounds of one task length.
struct Cell {
  std::vector<double> first, later;  // ratios to the device's time
  std::vector<double> firstOverMs;    // the first's wait past the device's time, per task
  std::vector<double> instantMs;      // a later call's time with an instant device
  int tasks = 0;
  double mostQueries = 0;  // per task, over its calls
};

struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread spreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}
std::string shown(const std::vector<double>& v, const char* form = "%.3f [%.3f-%.3f]") {
  if (v.empty()) return "-";
  const Spread s = spreadOf(v);
  char text[48];
  std::snprintf(text, sizeof text, form, s.median, s.low, s.high);
  return text;
}

// One session at `taskMs`: every method `cycles` times. False when a call fails.
bool session(Bench& b, HostMemory& memory, int taskMs, int cycles, std::vector<Cell>& cells) {
  b.freshRegister("{\"task_ms\":" + std::to_string(taskMs) + "}");
  Till till(b.library, memory, kSerial);
  if (!till.open()) return false;
  const HostArg id = textArg(till.deviceId());
  std::vector<double> laterWait(kMethodCount), laterDevice(kMethodCount);
  for (int c = 0; c < cycles; ++c) {
    for (int m = 0; m < kMethodCount; ++m) {
      std::vector<HostArg> args = kMethods[m].args(id);
      b.emulator.clearJournal();
      const auto start = Clock::now();
      const bool ok = till.call(kMethods[m].hostName, args);
      const double waited = secondsSince(start);
      if (!ok) {
        std::fprintf(stderr, "%s fails at %d ms (code %ld)\n", kMethods[m].name, taskMs,
                     till.lastError());
        return false;
      }
      const Journal j = counted(b.emulator);
      const double device = j.tasks * taskMs / 1000.0;
      Cell& cell = cells[m];
      cell.tasks = j.tasks;
      if (j.tasks > 0)
        cell.mostQueries = std::max(cell.mostQueries, static_cast<double>(j.queries) / j.tasks);
      if (taskMs == 0) {
        if (c > 0) cell.instantMs.push_back(waited * 1000);
      } else if (c == 0) {
        cell.first.push_back(waited / device);
        cell.firstOverMs.push_back((waited - device) * 1000 / j.tasks);
      } else {
        laterWait[m] += waited;
        laterDevice[m] += device;
      }
    }
    b.emulator.clearTape();
  }
  for (int m = 0; m < kMethodCount && cycles > 1 && taskMs > 0; ++m)
    cells[m].later.push_back(laterWait[m] / laterDevice[m]);
  till.close();
  b.emulator.close(b.directHandle);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::stoi(option(argc, argv, "rounds", "7"));
  const int cycles = std::stoi(option(argc, argv, "cycles", "3"));
  std::vector<int> taskLengths;
  std::istringstream lengths(option(argc, argv, "tasks", "10,12,15,20,37,53,100,250,1000"));
  for (std::string n; std::getline(lengths, n, ',');) taskLengths.push_back(std::stoi(n));
  // A round of every method at 1 s per task takes over a minute.
  auto roundsOf = [&](int taskMs) { return taskMs >= 1000 ? 1 : taskMs >= 250 ? std::min(rounds, 3) : rounds; };

  Bench b(pathsFrom(argc, argv));
  HostMemory memory;
  std::vector<std::vector<Cell>> table(taskLengths.size(), std::vector<Cell>(kMethodCount));
  // The call's own time, the driver's and the emulator's work with it: every
  // round also runs a session with an instant device.
  std::vector<Cell> instant(kMethodCount);
  bool allOk = true;
  for (int r = 0; r < rounds && allOk; ++r) {
    allOk = session(b, memory, 0, cycles, instant);
    for (std::size_t l = 0; l < taskLengths.size() && allOk; ++l) {
      if (r >= roundsOf(taskLengths[l])) continue;
      allOk = session(b, memory, taskLengths[l], cycles, table[l]);
    }
  }
  if (!allOk) {
    std::printf("a method failed\n");
    return 2;
  }

  std::printf("the cashier's wait / the device's time, through the host's interface: medians "
              "of %d rounds (3 at 250 ms, 1 from 1000 ms) [lowest-highest], a session of %d "
              "cycles each; later: the session's calls after its first of the kind\n",
              rounds, cycles);
  std::printf("with an instant device, a later call takes (ms):\n");
  for (int m = 0; m < kMethodCount; ++m)
    std::printf("%-28s %22s\n", kMethods[m].name, shown(instant[m].instantMs).c_str());
  std::printf("%-28s %7s %5s %22s %22s %22s %8s\n", "method", "task ms", "tasks", "first",
              "first past end, ms/task", "later", "queries");
  for (int m = 0; m < kMethodCount; ++m)
    for (std::size_t l = 0; l < taskLengths.size(); ++l) {
      const Cell& cell = table[l][m];
      std::printf("%-28s %7d %5d %22s %22s %22s %8.1f\n", kMethods[m].name, taskLengths[l],
                  cell.tasks, shown(cell.first).c_str(),
                  shown(cell.firstOverMs, "%.2f [%.2f-%.2f]").c_str(), shown(cell.later).c_str(),
                  cell.mostQueries);
    }
  return 0;
}
