// The soak: receipts of 10 positions through the binary interface against
// the instant emulator in one process, log on. Prints the resident memory,
// the log's size, the host's live blocks, the process's open file handles
// and the time per receipt over the last thousand after 1,000, 10,000 and
// 100,000 receipts (or the checkpoints up to --receipts).
//   soak [--receipts N] [--positions P] [--addin P] [--emulator P]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "receipt.h"
#include "setup.h"
#include "timing.h"
#include "till.h"

using namespace bench;

namespace {

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr long kBlock = 1000;  // receipts the time per receipt is taken over

long openHandles() {
  long count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count - 1;  // the listing's own
}

}  // namespace

int main(int argc, char** argv) {
  const long receipts = std::stol(option(argc, argv, "receipts", "100000"));
  const int positions = std::stoi(option(argc, argv, "positions", "10"));
  Bench b(pathsFrom(argc, argv));
  const std::string logPath = b.setLog(true);
  b.freshRegister();
  HostMemory memory;
  Till till(b.library, memory, kSerial);
  if (!till.open()) {
    std::printf("Open fails (code %ld)\n", till.lastError());
    return 1;
  }
  const std::string package = receiptPackage(positions);
  std::printf("%9s %12s %14s %12s %8s %13s %10s\n", "receipts", "resident KB", "log bytes",
              "host blocks", "handles", "ms / receipt", "seconds");
  const auto start = Clock::now();
  auto block = start;  // start of the current thousand
  long failed = 0;
  for (long n = 1; n <= receipts; ++n) {
    std::string output;
    if (!till.processCheck(package, &output) || output.find("FiscalSign") == std::string::npos) {
      if (++failed <= 3) std::printf("receipt %ld fails (code %ld)\n", n, till.lastError());
    }
    // The emulator keeps its tape in memory; that is the register's, not ours.
    if (n % 1000 == 0) b.emulator.clearTape();
    if (n == 1000 || n == 10000 || n == 100000 || n == receipts)
      std::printf("%9ld %12ld %14llu %12zu %8ld %13.3f %10.1f\n", n, residentKb(), fileBytes(logPath),
                  memory.liveBlocks(), openHandles(), secondsSince(block) * 1000.0 / kBlock,
                  secondsSince(start));
    if (n % kBlock == 0) block = Clock::now();
  }
  till.close();
  std::printf("failed receipts: %ld\n", failed);
  return failed == 0 ? 0 : 2;
}
