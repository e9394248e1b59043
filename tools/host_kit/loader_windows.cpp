/*
 * Implements the loader functions with the Windows API, converting paths and messages between
 * UTF-8 and wide text.
 */
#include <windows.h>

#include "host_kit/library.h"
#include "host_kit/windows_text.h"

namespace host_kit {

void* loadLibrary(const std::string& utf8Path) { return reinterpret_cast<void*>(LoadLibraryW(wide(utf8Path).c_str())); }

void* findExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::string loadError() {
  // Taken first, because later system calls may overwrite it.
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer
  // passed here, hence the cast and the LocalFree below.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text ? narrow(text) : std::string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  // The system's own text for this code contains an unfilled %1 placeholder.
  if (code == ERROR_BAD_EXE_FORMAT) message = "not a DLL of this program's bitness";
  return "system error " + std::to_string(code) + (message.empty() ? "" : " (" + message + ")");
}

}  // namespace host_kit
