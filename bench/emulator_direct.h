#pragma once
// The emulator reached straight through its exports, without the driver:
// the floor of every figure, and the register's set-up before a run.
#include <cstdint>
#include <string>
#include <vector>

#include "host_kit/emulator_control.h"

namespace bench {

// One device call of a recorded sequence: a task export with its request
// (null for the exports that take none); each is queried to its end.
struct DeviceCall {
  std::string exportName;
  bool hasRequest = false;
  std::string request;
};

class EmulatorDirect {
 public:
  // Loads the library at `path` (the same module the add-in binds).
  bool load(const std::string& path, std::string& error);

  int reset(const std::string& configJson);
  std::string journal();
  void clearJournal();
  void clearTape();

  // A connection in fiscal mode; 0 on failure.
  int openEntered(const char* address);
  void close(int handle);
  // Runs one task export to its end; 0 when its final answer is success.
  int runTask(int handle, const DeviceCall& call);
  // Runs every call in order as bare library calls; the number that failed.
  int replay(int handle, const std::vector<DeviceCall>& calls);
  // The task calls of the journal since it was last cleared, in order; the
  // names of other calls (besides queries) go to `others`.
  std::vector<DeviceCall> recordedTasks(std::vector<std::string>& others);

 private:
  using TaskRequestFn = int (*)(int, std::uint16_t, int*, const char*, const char**);
  using TaskFn = int (*)(int, std::uint16_t, int*, const char**);
  void* symbol(const char* name);
  struct Resolved {
    TaskRequestFn withRequest = nullptr;
    TaskFn without = nullptr;
  };
  Resolved resolve(const std::string& exportName);

  void* module = nullptr;
  host_kit::EmulatorControl control;
  int (*open_)(const char*, std::uint16_t, const char**) = nullptr;
  int (*close_)(int) = nullptr;
  int (*enter_)(int, std::uint16_t, const char**) = nullptr;
  int (*query_)(int, std::uint16_t, int, const char**) = nullptr;
};

}  // namespace bench
