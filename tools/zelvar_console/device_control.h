#pragma once
// The emulator's control side (tape, journal, restart, outage), reached through the same
// module the add-in loaded. A real device library has none of it.
#include <string>

namespace zc {

struct DeviceControl {
  const char* (*tape)() = nullptr;
  void (*clearTape)() = nullptr;
  const char* (*journal)() = nullptr;
  void (*clearJournal)() = nullptr;
  const char* (*tapeLayout)() = nullptr;  // optional: documents and barcodes of the tape
  void (*restart)() = nullptr;            // optional: every connection dropped
  void (*offline)(int) = nullptr;         // optional: the register off the network, or back
  int (*inject)(const char*) = nullptr;   // optional: a fault on a later call (0, or -1 when malformed)
  // Binds the exports of the library at this path; false when it has none.
  bool bind(const std::string& path);
  bool bound() const { return tape && clearTape && journal && clearJournal; }
};

}  // namespace zc
