/*
 * Gives the console its Windows services: arguments, paths, files, console output and time.
 * Strings are UTF-8 at the surface and UTF-16 at the system calls, so a path goes through wide()
 * just before a call and a result through narrow() just after it; the configuration texts alone
 * pass through the ANSI code page as well. prepareProcess() sets state that outlasts it, the
 * console's code pages and the calling thread's COM apartment, while the other functions keep
 * nothing between calls.
 */
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host_kit/windows_text.h"
#include "system.h"

namespace zc {

using host_kit::narrow;
using host_kit::wide;

#if defined(_WIN64)
const char* const kAddinFile = "AddInZelvar64.dll";
#else
const char* const kAddinFile = "AddInZelvar.dll";
#endif
const char* const kLibraryFile = "zelvar3.dll";
const char* const kReplayLibraryFile = "zelvar3_replay.dll";
const char kSeparator = '\\';

void prepareProcess() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);  // names typed at the prompt arrive as UTF-8
}

// A console, not any character device (NUL is one too).
bool inputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// The parameters go unused because a narrow argv holds the ANSI code page's characters only. Index
// 0 is the program itself and is skipped.
std::vector<std::string> arguments(int, char**) {
  std::vector<std::string> out;
  int n = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; list && i < n; ++i) out.push_back(narrow(list[i]));
  if (list) LocalFree(list);
  return out;
}

std::string programFolder() {
  wchar_t buffer[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
  std::string path = narrow(std::wstring(buffer, n));
  // The last separator stays, so a file name can be appended directly. Without a separator npos +
  // 1 wraps to 0 and the result is empty.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string absolutePath(const std::string& path) {
  wchar_t buffer[32768];
  const DWORD n = GetFullPathNameW(wide(path).c_str(), 32768, buffer, nullptr);
  // The call returns 0 on failure and the needed size when the buffer is too small; both give back
  // the path as it came.
  return n && n < 32768 ? narrow(std::wstring(buffer, n)) : path;
}

std::string programDataFolder() {
  wchar_t* folder = nullptr;
  std::string out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &folder))) out = narrow(folder);
  // The buffer is the caller's to free even when the call fails; null is allowed.
  CoTaskMemFree(folder);
  return out;
}

// The add-in asks the system for the folder; a process cannot choose it.
bool setProgramDataFolder(const std::string&) { return false; }

void write(std::FILE* stream, const std::string& utf8) {
  // Text still buffered in the stream has to come out before text sent straight to the handle.
  std::fflush(stream);
  HANDLE h = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
    return;
  }
  // The console's own line ends; the C run-time would write "\r\n" for "\n" too.
  std::wstring text;
  for (wchar_t c : wide(utf8)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  for (size_t at = 0; at < text.size();) {
    DWORD n = 0;
    const DWORD part = static_cast<DWORD>(std::min<size_t>(text.size() - at, 8192));
    // A call may take fewer characters than offered, so the loop advances by n; stopping at 0
    // keeps it from running forever.
    if (!WriteConsoleW(h, text.data() + at, part, &n, nullptr) || n == 0) break;
    at += n;
  }
}

bool readFile(const std::string& path, std::string& bytes) {
  FILE* f = _wfopen(wide(path).c_str(), L"rb");
  if (!f) return false;
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = _wfopen(wide(path).c_str(), L"wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed after a short write too, and because buffered
  // bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}

bool fileExists(const std::string& path) {
  const DWORD a = GetFileAttributesW(wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

bool makeFolder(const std::string& path) { return CreateDirectoryW(wide(path).c_str(), nullptr) != 0; }

void removeEmptyFolder(const std::string& path) { RemoveDirectoryW(wide(path).c_str()); }

int64_t nowSeconds() { return static_cast<int64_t>(_time64(nullptr)); }

std::string localTimeText(int64_t seconds) {
  const __time64_t t = seconds;
  std::tm local{};
  char text[32];
  if (_localtime64_s(&local, &t) != 0 || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local)) return std::string();
  return text;
}

// The add-in reads and writes its configuration files in the ANSI code page.
std::string configFileText(const std::string& utf8) { return narrow(wide(utf8), CP_ACP); }

std::string configFileUtf8(const std::string& bytes) {
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &w[0], n);
  return narrow(w);
}

}  // namespace zc
