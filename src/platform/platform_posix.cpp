// Linux side of the platform layer. Paths are UTF-8 with '/' separators.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "platform/utf.h"

namespace platform {
namespace {

// dlopen and dlsym leave errno alone and report only a text. When that text
// ends in a system error's own text (a missing file, no rights), that error is
// the number; otherwise the loader refused the file itself (ENOEXEC) or found
// no such symbol (ENOENT).
int loaderErrorNumber(const char* text, int fallback) {
  if (!text) return fallback;
  const std::size_t length = std::strlen(text);
  for (int number = 1; number < 200; ++number) {
    const char* reason = std::strerror(number);
    const std::size_t reasonLength = std::strlen(reason);
    if (reasonLength + 2 <= length && std::strcmp(text + length - reasonLength, reason) == 0 &&
        std::strncmp(text + length - reasonLength - 2, ": ", 2) == 0)
      return number;
  }
  return fallback;
}

}  // namespace

const WideChar kPathSeparator = u'/';
const WideChar kListSeparator = u':';
const char kLineEnd[] = "\n";

ModuleHandle loadModule(const WideString& path) {
  // An empty name would give the main program's own handle.
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  void* module = dlopen(utf16ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) errno = loaderErrorNumber(dlerror(), ENOEXEC);
  return module;
}

void* findSymbol(ModuleHandle module, const char* name) {
  if (!module) return nullptr;
  dlerror();
  void* symbol = dlsym(module, name);
  if (!symbol) errno = loaderErrorNumber(dlerror(), ENOENT);
  return symbol;
}

void freeModule(ModuleHandle module) {
  if (module) dlclose(module);
}

unsigned long lastError() { return static_cast<unsigned long>(errno); }

void sleepMs(unsigned milliseconds) { sleepUs(milliseconds * 1000ull); }

void sleepUs(std::uint64_t microseconds) {
  timespec left{static_cast<time_t>(microseconds / 1000000),
                static_cast<long>(microseconds % 1000000) * 1000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool preciseSleepAvailable() { return true; }

bool getEnv(const WideString& name, WideString& value) {
  const char* text = std::getenv(utf16ToUtf8(name).c_str());
  if (!text) return false;
  value = utf8ToUtf16(text);
  return true;
}

bool setEnv(const WideString& name, const WideString& value) {
  return setenv(utf16ToUtf8(name).c_str(), utf16ToUtf8(value).c_str(), 1) == 0;
}

WideString systemProgramDataFolder() {
  WideString folder;
  if (!getEnv(u"PROGRAMDATA", folder) || folder.empty()) folder = u"/var/lib";
  // A relative folder would be the host's current one: unknown, as on Windows.
  if (folder[0] != u'/') return WideString();
  while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  return folder;
}

bool samePathText(const WideString& a, const WideString& b) { return a == b; }

bool isDirectory(const WideString& path) {
  struct stat info {};
  return stat(nativeNarrowPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createDirectory(const WideString& path) {
  return mkdir(nativeNarrowPath(path).c_str(), 0777) == 0;
}

FileKind fileKind(const WideString& path) {
  struct stat info {};
  if (stat(nativeNarrowPath(path).c_str(), &info) != 0) return FileKind::missing;
  if (S_ISREG(info.st_mode)) return FileKind::regular;
  return S_ISDIR(info.st_mode) ? FileKind::folder : FileKind::other;
}

std::string nativeNarrowPath(const WideString& path) { return utf16ToUtf8(path); }

std::FILE* openFile(const WideString& path, const char* mode) {
  return std::fopen(nativeNarrowPath(path).c_str(), mode);
}

ComScope::ComScope() {}

ComScope::~ComScope() {}

bool InPlaceFile::rewrite(const std::string& bytes) {
  if (handle_ == kNone) return false;
  return pwrite(static_cast<int>(handle_), bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

void InPlaceFile::close() {
  if (handle_ == kNone) return;
  ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

std::vector<WideString> filesStartingWith(const WideString& folder, const WideString& prefix) {
  std::vector<WideString> names;
  DIR* dir = opendir(nativeNarrowPath(folder).c_str());
  if (!dir) return names;
  const std::string start = utf16ToUtf8(prefix);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, start.size(), start) != 0) continue;
    const WideString wideName = utf8ToUtf16(name);
    if (fileKind(folder + wideName) == FileKind::regular) names.push_back(wideName);
  }
  closedir(dir);
  return names;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(getpid()); }

std::size_t currentThreadId() {
  // A system call each time otherwise; a thread keeps its number.
  static thread_local const std::size_t id = static_cast<std::size_t>(::syscall(SYS_gettid));
  return id;
}

bool processRunning(std::uint32_t id) {
  if (id == 0) return false;
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace platform
