#pragma once
// What every long run sets up before its first call: a program-data folder
// of its own naming the emulator as the device library, the add-in and the
// emulator loaded, and a register with an open shift.
#include <string>

#include "emulator_direct.h"
#include "host_kit/library.h"
#include "installation.h"

namespace bench {

constexpr const char* kSerial = "0012345678";

struct Paths {
  std::string addin;
  std::string emulator;
};
// --addin and --emulator from the command line, else the built ones.
Paths pathsFrom(int argc, char** argv);
// Size of a file, 0 when missing (without reading it).
unsigned long long fileBytes(const std::string& path);
// The value of "--name value" on the command line, else `otherwise`.
std::string option(int argc, char** argv, const std::string& name, const std::string& otherwise);

class Bench {
 public:
  // Exits with a message when something cannot be set up.
  explicit Bench(const Paths& paths);
  // Removes the program-data folder with its log (unless BENCH_KEEP is set).
  ~Bench();
  // Writes the add-in's configuration with the log on or off; a component
  // made afterwards reads it. Returns the log file's path.
  std::string setLog(bool enabled);
  // Resets the register (with the given task timing) and opens its shift.
  void freshRegister(const std::string& taskTiming = "{}");

  host_kit::Library library;
  EmulatorDirect emulator;
  th::Installation installation;
  int directHandle = 0;  // the bench's own connection, in fiscal mode
};

}  // namespace bench
