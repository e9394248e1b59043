#pragma once
// Records and prints each call the test host makes and whether its answer was right.
#include <cstdio>
#include <string>

#include "host_kit/emulator_control.h"
#include "host_kit/library.h"

namespace th {

class Checks {
 public:
  explicit Checks(bool verbose) : verbose(verbose) {}
  // Prints the call and its answer; counts it as passed when ok.
  bool expect(bool ok, const std::string& call, const std::string& answer) {
    (ok ? passed : failed)++;
    if (verbose || !ok)
      std::printf("%s %-58s -> %s\n", ok ? "ok  " : "FAIL", call.c_str(), answer.c_str());
    return ok;
  }
  void section(const std::string& title) {
    if (verbose) std::printf("\n== %s\n", title.c_str());
  }
  int finish() {
    std::printf("\n%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
  }

 private:
  bool verbose;
  int passed = 0;
  int failed = 0;
};

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// How often a text occurs in another.
inline int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The loads a walk starts with, each one check: the emulator, reset to
// `config` (JSON), and the add-in.
inline bool loadEmulator(host_kit::EmulatorControl& emu, const std::string& path, const std::string& config,
                         Checks& c) {
  std::string error;
  if (!c.expect(emu.load(path, error), "load the emulator", error.empty() ? path : error)) return false;
  emu.reset(config.c_str());
  return true;
}
inline bool loadAddin(host_kit::Library& lib, const std::string& path, Checks& c) {
  std::string error;
  return c.expect(lib.load(path, error), "load the add-in", error.empty() ? "loaded" : error);
}

}  // namespace th
