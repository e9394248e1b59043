// Windows side of the platform layer.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <io.h>

#include <cwchar>
#include <cwctype>
#include <mutex>

#include "platform/platform.h"

namespace platform {

const WideChar kPathSeparator = L'\\';
const WideChar kListSeparator = L';';
const char kLineEnd[] = "\r\n";

ModuleHandle loadModule(const WideString& path) { return LoadLibraryW(path.c_str()); }

void* findSymbol(ModuleHandle module, const char* name) {
  // A null module gives null and leaves the last error of the failed load in place.
  if (!module) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void freeModule(ModuleHandle module) {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

// Read it straight after the failed call: a later system call may overwrite the number.
unsigned long lastError() { return GetLastError(); }

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// Null where the system has no high-resolution timers (before Windows 10 1803).
HANDLE createPreciseTimer() {
  return CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                TIMER_ALL_ACCESS);
}

}  // namespace

// The ull factor widens the product to 64 bits: 5,000,000 ms is 5,000,000,000 us, which 32 bits
// cannot hold.
void sleepMs(unsigned milliseconds) { sleepUs(milliseconds * 1000ull); }

void sleepUs(std::uint64_t microseconds) {
  if (microseconds == 0) return;
  // A timer per wait: nothing is kept per thread, and the waits are of
  // milliseconds against a creation of microseconds.
  if (HANDLE timer = createPreciseTimer()) {
    LARGE_INTEGER due;
    // 1500 us becomes -15000; a positive value would be taken as an absolute date.
    due.QuadPart = -static_cast<LONGLONG>(microseconds * 10);  // relative, in 100 ns
    // When either the setting or the wait fails, Sleep below waits the whole time instead.
    const bool waited = SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) &&
                        WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0;
    CloseHandle(timer);
    if (waited) return;
  }
  // Rounded up so the wait is not cut short: 1500 us asks for 2 ms, and 300 us for 1 ms rather
  // than Sleep(0).
  Sleep(static_cast<DWORD>((microseconds + 999) / 1000));
}

bool preciseSleepAvailable() {
  HANDLE timer = createPreciseTimer();
  if (!timer) return false;
  CloseHandle(timer);
  return true;
}

bool getEnv(const WideString& name, WideString& value) {
  // The value may change between the size query and the read; ask again then.
  DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  // A size of 0 means the query found no variable; an existing empty value has size 1, for its
  // terminator.
  while (size != 0) {
    WideString buffer(size, L'\0');
    // An empty value reads as 0 without touching the last error.
    SetLastError(ERROR_SUCCESS);
    // On success this is the length without the terminator, on a short buffer the size needed with
    // it. "abc" gives size 4, then 3, and is taken; had it grown to "abcdef" in between, the call
    // gives 7 and the loop retries with 7.
    const DWORD got = GetEnvironmentVariableW(name.c_str(), &buffer[0], size);
    if (got == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    if (got < size) {
      buffer.resize(got);
      value = buffer;
      return true;
    }
    size = got;
  }
  return false;
}

bool setEnv(const WideString& name, const WideString& value) {
  // This changes the process environment that getEnv reads, not the copy that the C run-time's
  // getenv looks at.
  return SetEnvironmentVariableW(name.c_str(), value.c_str()) != 0;
}

namespace {

// Gives the HRESULT back as it is, since the caller must tell CO_E_NOTINITIALIZED from other
// failures.
HRESULT createKnownFolderManager(IKnownFolderManager** manager) {
  return CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER,
                          IID_IKnownFolderManager, reinterpret_cast<void**>(manager));
}

// Any step that fails leaves the folder empty, which systemProgramDataFolder takes as not yet
// known and asks again on its next call.
WideString lookUpProgramDataFolder() {
  WideString folder;
  IKnownFolderManager* manager = nullptr;
  HRESULT created = createKnownFolderManager(&manager);
  // A thread without COM (a host that never asked for it) gets it for this
  // lookup alone; what is initialised here is uninitialised here.
  bool initialised = false;
  if (created == CO_E_NOTINITIALIZED) {
    initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (initialised) created = createKnownFolderManager(&manager);
  }
  if (SUCCEEDED(created) && manager) {
    IKnownFolder* known = nullptr;
    if (SUCCEEDED(manager->GetFolder(FOLDERID_ProgramData, &known)) && known) {
      PWSTR path = nullptr;
      if (SUCCEEDED(known->GetPath(0, &path)) && path) folder = path;
      // Freed whether or not GetPath succeeded; CoTaskMemFree accepts null.
      CoTaskMemFree(path);
      known->Release();
    }
    manager->Release();
  }
  // Last of all, after both interfaces are released: they must not be used once COM is gone from
  // the thread.
  if (initialised) CoUninitialize();
  return folder;
}

}  // namespace

// Asked of the system once per process (again only while it cannot tell):
// the folder does not move while the host runs, and each known-folder lookup
// goes through COM.
WideString systemProgramDataFolder() {
  static std::mutex lock;
  static WideString found;
  // Held through the lookup too, so threads that arrive together wait for one answer instead of
  // each asking COM.
  std::lock_guard<std::mutex> guard(lock);
  if (found.empty()) found = lookUpProgramDataFolder();
  return found;
}

// Compares text only: "C:\Logs" equals "c:\logs", but "C:/Logs" or a trailing separator makes a
// difference. The ordinal comparison does not depend on the locale.
bool samePathText(const WideString& a, const WideString& b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool isDirectory(const WideString& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // The invalid value has all bits set, so without the first test a missing path would pass as a
  // folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the last folder of the path only; false when its parent is missing or the folder already
// exists.
bool createDirectory(const WideString& path) {
  return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

namespace {

// The DOS device names, which name a device in any folder and with any
// extension (C:\logs\nul.log is NUL).
const wchar_t* const kDeviceNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$",
                                       L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6",
                                       L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                       L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};

// Judges by the text alone, without asking the system, so that a device is recognised before
// anything touches it.
bool namesDevice(const WideString& path) {
  // The device namespace (\\.\pipe\x, \\.\COM1), but for a drive or a share
  // reached through it (\\?\C:\..., \\?\UNC\server\...).
  if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'.' || path[2] == L'?') &&
      path[3] == L'\\') {
    // What follows the four-character prefix: "COM1" from \\.\COM1 is neither drive nor share and
    // counts as a device at once, while "C:\logs\nul.txt" passes as a drive and goes on to the
    // name test below.
    const WideString rest = path.substr(4);
    const bool drive = rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
    const bool share = rest.size() >= 4 && CompareStringOrdinal(rest.c_str(), 4, L"UNC\\", 4, TRUE) == CSTR_EQUAL;
    if (!drive && !share) return true;
  }
  // The colon counts as a separator so that a drive-relative "C:nul" yields "nul".
  const std::size_t cut = path.find_last_of(L"\\/:");
  WideString name = path.substr(cut == WideString::npos ? 0 : cut + 1);
  // Cut at the first dot, not the last: "nul.tar.gz" becomes "nul". The spaces go after that, so
  // "nul .txt" also ends as "nul".
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && name.back() == L' ') name.pop_back();
  // The whole name must match: "console" is no device, and neither is the empty name left by a
  // trailing separator.
  for (const wchar_t* device : kDeviceNames)
    if (CompareStringOrdinal(name.c_str(), -1, device, -1, TRUE) == CSTR_EQUAL) return true;
  return false;
}

}  // namespace

FileKind fileKind(const WideString& path) {
  if (namesDevice(path)) return FileKind::other;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::folder;
  return attributes & FILE_ATTRIBUTE_DEVICE ? FileKind::other : FileKind::regular;
}

// Converts in two calls, one for the size and one for the bytes. Characters that the ANSI code
// page lacks are substituted, so the result may not name the same file; openFile keeps the wide
// path for that reason.
std::string nativeNarrowPath(const WideString& path) {
  if (path.empty()) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &out[0], size,
                      nullptr, nullptr);
  return out;
}

std::FILE* openFile(const WideString& path, const char* mode) {
  WideString wideMode;
  // Widened character by character, which is enough for the ASCII letters of an fopen mode.
  for (const char* m = mode; *m; ++m) wideMode += static_cast<WideChar>(*m);
  return _wfopen(path.c_str(), wideMode.c_str());
}

// Success includes S_FALSE, for a thread that already has COM; that call is counted as well and
// needs its own CoUninitialize. After a failure the destructor must do nothing, or it would undo
// someone else's initialisation. The scope must end on the thread where it began.
ComScope::ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComScope::~ComScope() {
  if (initialised_) CoUninitialize();
}

bool InPlaceFile::rewrite(const std::string& bytes) {
  if (handle_ == kNone) return false;
  OVERLAPPED at{};
  DWORD written = 0;
  return WriteFile(reinterpret_cast<HANDLE>(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) &&
         written == bytes.size();
}

void InPlaceFile::close() {
  if (handle_ == kNone) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

std::vector<WideString> filesStartingWith(const WideString& folder, const WideString& prefix) {
  std::vector<WideString> names;
  WideString pattern = folder + prefix + L"*";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
      names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

// Read from the thread's own block: no cache needed (MinGW's thread-local
// storage would cost more).
std::size_t currentThreadId() { return static_cast<std::size_t>(GetCurrentThreadId()); }

bool processRunning(std::uint32_t id) {
  if (id == 0) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace platform
