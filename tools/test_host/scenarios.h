#pragma once
#include <string>

#include "checks.h"
#include "host_kit/library.h"

namespace th {

struct SessionOptions {
  std::string addin;     // the library under test
  std::string emulator;  // the device library to configure
  std::string logPath;   // the log path to configure; empty: the default
  bool verbose = true;
};

// Every slot of a component, with the answers a component without a device
// library gives.
void walkSlots(host_kit::Library& lib, Checks& checks);
// Start-up, a device session and its refusals, and the log they leave.
void walkSession(const SessionOptions& options, Checks& checks);
// A configured device library that does not load: every device method answers 7.
void walkWithoutLibrary(const SessionOptions& options, Checks& checks);

// One shift of receipts, a correction and a text document; the closing
// counters must equal the receipts.
void walkReceiptDay(const SessionOptions& options, Checks& checks);
// Crash cases of a hostile host: identifiers of every non-text tag, texts
// without their zero, a refusing memory manager.
void walkHostile(const SessionOptions& options, Checks& checks);
// A day of shift, cash and status calls, then a registration, its change and
// the archive's close on a fresh register; every result document compared whole.
void walkShiftDay(const SessionOptions& options, Checks& checks);
// A host thread without COM and a library configuration in the current folder.
void walkWithoutCom(const SessionOptions& options, Checks& checks);

}  // namespace th
