#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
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
}  // namespace th
