/*
 * Answers the same questions through the Win32 API, with strings converted to wide ones for the
 * calls that take names or paths.
 */
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <string>
#include <thread>
#include <vector>

#include "host_kit/windows_text.h"
#include "system.h"

namespace th {

using host_kit::narrow;
using host_kit::wide;

const char kListSeparator = ';';
const char kSeparator = '\\';

void prepareProcess() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

std::string getEnvironment(const std::string& name) {
  wchar_t buffer[32768];
  DWORD n = GetEnvironmentVariableW(wide(name).c_str(), buffer, 32768);
  // n leaves out the terminating null. It is 0 for an unset variable and for an empty one, so the
  // two look alike to the caller.
  return n ? narrow(std::wstring(buffer, n)) : std::string();
}

void makeFolder(const std::string& path) { CreateDirectoryW(wide(path).c_str(), nullptr); }

bool threadHasCom() {
  // Probes by initialising COM: S_OK means the thread had none until now, while S_FALSE or a
  // refusal over a different mode means it had. A successful probe, S_FALSE included, must be
  // balanced by CoUninitialize.
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr != S_OK;
}

bool moduleLoaded(const std::string& utf8Path) {
  return GetModuleHandleW(wide(utf8Path).c_str()) != nullptr;
}

void startAndJoinThreads(int count) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) threads.emplace_back([] { Sleep(1); });
  for (auto& t : threads) t.join();
}

}  // namespace th

namespace th {
std::string nativePath(const std::string& path) {
  // "/tmp/a" becomes "Z:\tmp\a"; a path without a leading slash comes back unchanged.
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}
PROCESS_MEMORY_COUNTERS memoryCounters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

unsigned long long memoryInUse() { return memoryCounters().WorkingSetSize; }
unsigned long long peakMemory() { return memoryCounters().PeakWorkingSetSize; }
bool resetPeakMemory() { return false; }

}  // namespace th
