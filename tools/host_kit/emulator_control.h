#pragma once
// The simulated register's control exports, bound once from the library the
// add-in loads (loading the same path again gives the same module). A real
// device library has none of them.
#include <string>

namespace host_kit {

struct EmulatorControl {
  int (*reset)(const char* configJson) = nullptr;  // 0 when the configuration is taken
  const char* (*journal)() = nullptr;              // every call since the last reset or clear, as JSON
  void (*clearJournal)() = nullptr;
  int (*inject)(const char* faultJson) = nullptr;  // 0 when the fault is taken
  void (*clearFaults)() = nullptr;                 // the faults not yet met dropped
  const char* (*tape)() = nullptr;                 // what the register printed
  void (*clearTape)() = nullptr;
  const char* (*tapeLayout)() = nullptr;           // documents and barcodes of the tape
  void (*restart)() = nullptr;                     // every connection dropped, the state kept
  void (*offline)(int on) = nullptr;               // the register off the network, or back

  // Binds what the module exports of them; true when it exports them all.
  bool bind(void* module);
  // Loads the library at a UTF-8 path and binds it; false with the reason in
  // `error` when it does not load or lacks a control export.
  bool load(const std::string& path, std::string& error);
  // Every control export is bound.
  bool bound() const;
};

}  // namespace host_kit
