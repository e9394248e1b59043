#include "platform.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdlib>
#endif

namespace zemu {
namespace {

#if defined(_WIN32)
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  // The first call just measures. The length is passed explicitly, so no terminator is counted;
  // invalid sizes give an empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                        nullptr, nullptr);
  return out;
}

FILE* open_file(const std::string& path, const wchar_t* mode) { return _wfopen(wide(path).c_str(), mode); }
#else
FILE* open_file(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
#endif

#if defined(_WIN32)
// _wfopen takes a wide mode, so the literal gets an L prefix: "rb" becomes L"rb".
#define ZEMU_MODE(m) L##m
#else
#define ZEMU_MODE(m) m
#endif

bool write_all(const std::string& path, const std::string& text, bool append) {
  // Binary modes keep Windows from turning line feeds into CR LF.
  FILE* f = open_file(path, append ? ZEMU_MODE("ab") : ZEMU_MODE("wb"));
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts too, because buffered data may fail to reach the disk only then.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Does nothing; its address lies inside this library, which lets library_dir ask the system which
// module contains it.
void anchor() {}

}  // namespace

std::string library_dir() {
#if defined(_WIN32)
  HMODULE module = nullptr;
  // The reference count is left unchanged, so the handle needs no FreeLibrary.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&anchor), &module))
    return {};
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
  // On truncation the function returns the buffer size, so n equal to the size means an incomplete
  // path.
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  return parent_dir(narrow(path));
#else
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&anchor), &info) || !info.dli_fname) return {};
  return parent_dir(info.dli_fname);
#endif
}

std::string environment_text(const char* name) {
#if defined(_WIN32)
  std::wstring key = wide(name);
  DWORD n = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  // The first call returned a size with the terminating null; this one returns the length without
  // it, so the resize drops the null.
  n = GetEnvironmentVariableW(key.c_str(), &value[0], n);
  value.resize(n);
  return narrow(value);
#else
  const char* value = std::getenv(name);
  return value ? value : "";
#endif
}

bool read_file(const std::string& path, std::string& text) {
  text.clear();
  FILE* f = open_file(path, ZEMU_MODE("rb"));
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // fread returns 0 both at the end and on an error, so ferror has to tell them apart. After an
  // error, text may hold the part already read.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The new content is written in full beside the target and then renamed over it, so a failed write
// leaves the old file as it was.
bool replace_file(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  if (!write_all(temporary, text, false)) return false;
  return rename_file(temporary, path);
}

bool append_file(const std::string& path, const std::string& text) { return write_all(path, text, true); }

bool rename_file(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  // Windows refuses to replace a file another process has open, whatever its
  // sharing: a reader of the state file holds it a moment, so the rename is
  // tried again for a while before the change is given up.
  const std::wstring source = wide(from), target = wide(to);
  // The limit is two seconds from here, and at least one attempt is made. Errors other than the
  // two sharing ones end the loop at once.
  const ULONGLONG give_up = GetTickCount64() + 2000;
  while (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || GetTickCount64() > give_up)
      return false;
    Sleep(1);
  }
  return true;
#else
  // POSIX rename replaces an existing target by itself.
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool is_absolute_path(const std::string& path) {
#if defined(_WIN32)
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
#else
  return !path.empty() && path[0] == '/';
#endif
}

std::string join_path(const std::string& dir, const std::string& name) {
  // An absolute name overrides dir, and an empty dir leaves name as it is.
  if (dir.empty() || is_absolute_path(name)) return name;
  char last = dir.back();
  if (last == '/' || last == '\\') return dir + name;
#if defined(_WIN32)
  return dir + "\\" + name;
#else
  return dir + "/" + name;
#endif
}

std::string parent_dir(const std::string& path) {
  // Both kinds of slash count on each platform; a bare file name gives "".
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::tm local_time(std::int64_t seconds) {
  std::tm out{};
  std::time_t t = static_cast<std::time_t>(seconds);
#if defined(_WIN32)
  // Success is reported differently: localtime_s returns 0, localtime_r a non-null pointer.
  if (localtime_s(&out, &t) != 0) out = std::tm{};
#else
  if (!localtime_r(&t, &out)) out = std::tm{};
#endif
  return out;
}

std::int64_t system_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

FileLock::FileLock(const std::string& path) {
#if defined(_WIN32)
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  handle_ = h;
  OVERLAPPED at{};
  held_ = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != 0;
#else
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  int locked;
  while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
  }
  held_ = locked == 0;
#endif
}

FileLock::~FileLock() {
#if defined(_WIN32)
  if (!handle_) return;
  if (held_) {
    OVERLAPPED at{};
    UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
  }
  CloseHandle(static_cast<HANDLE>(handle_));
#else
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
#endif
}

}  // namespace zemu
