// The library's entry point on Windows: the search path is extended once, when
// the process attaches, not at every thread start and end.
#include <windows.h>

#include "addin/lifetime.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) addin::extendSearchPath();
  return TRUE;
}
