/*
 * Answers the test host's questions about environment, folders, loaded modules and memory with
 * POSIX calls and Linux's /proc; the COM functions have nothing to do here.
 */
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "system.h"

namespace th {

const char kListSeparator = ':';
const char kSeparator = '/';

void prepareProcess() {}

std::string getEnvironment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

void makeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }

bool threadHasCom() { return false; }

bool moduleLoaded(const std::string& utf8Path) {
  // RTLD_NOLOAD gives a handle only for a library already loaded, and that handle adds a
  // reference, which dlclose must give back.
  void* module = dlopen(utf8Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (module) dlclose(module);
  return module != nullptr;
}

void startAndJoinThreads(int count) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) threads.emplace_back([] {});
  for (auto& t : threads) t.join();
}

}  // namespace th

namespace th {
std::string nativePath(const std::string& path) { return path; }
// A kB figure of /proc/self/status ("VmRSS", "VmHWM"), in bytes.
unsigned long long statusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  // A line "VmRSS: 1234 kB" gives 1234 * 1024 = 1263616: stoull skips the blanks and stops before
  // the unit. A missing field ends in 0.
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stoull(line.substr(prefix.size())) * 1024;
  return 0;
}

unsigned long long memoryInUse() { return statusBytes("VmRSS"); }
unsigned long long peakMemory() { return statusBytes("VmHWM"); }

bool resetPeakMemory() {
  std::ofstream refs("/proc/self/clear_refs");
  // Writing 5 resets the peak resident size; the flush forces the write now, so a refusal shows in
  // the result.
  refs << "5";
  return static_cast<bool>(refs.flush());
}

}  // namespace th
