#pragma once
// The simulated register's control exports, taken from the module the
// binding loads (loading the same path again gives the same module).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/wide.h"

// Path of a library named by an environment variable, in native form.
platform::WideString libraryPath(const char* variable);

class EmulatorControl {
 public:
  static EmulatorControl& instance();
  bool available() const { return reset_ != nullptr; }
  const platform::WideString& path() const { return path_; }

  // Drops all state and applies the configuration; clears the journal.
  void reset(const nlohmann::json& config);
  void inject(const nlohmann::json& fault);
  void clearJournal() { clearJournal_(); }
  void clearFaults() { clearFaults_(); }
  // Every call since the last reset or clearJournal, oldest first.
  nlohmann::json journal() const;
  // The register restarts (every handle answers -1 from now on), or goes
  // off the network and comes back; its state stays.
  void restart() { restart_(); }
  void offline(bool on) { offline_(on ? 1 : 0); }
  // Calls of one export since the last reset.
  std::vector<nlohmann::json> calls(const std::string& exportName) const;

 private:
  EmulatorControl();
  platform::WideString path_;
  int (*reset_)(const char*) = nullptr;
  const char* (*journal_)() = nullptr;
  void (*clearJournal_)() = nullptr;
  int (*inject_)(const char*) = nullptr;
  void (*clearFaults_)() = nullptr;
  void (*restart_)() = nullptr;
  void (*offline_)(int) = nullptr;
};
