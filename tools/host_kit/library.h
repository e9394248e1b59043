#pragma once
// Loading a library by path as the host does, and the add-in's three exports.
#include <string>

namespace host_kit {

// The system's loader (loader_posix.cpp or loader_windows.cpp): a UTF-8 path,
// null when the library does not load; loadError tells why.
void* loadLibrary(const std::string& utf8Path);
void* findExport(void* library, const char* name);
std::string loadError();

struct Library {
  using GetClassNamesFn = const char16_t* (*)();
  using GetClassObjectFn = long (*)(const char16_t*, void**);
  using DestroyObjectFn = long (*)(void**);
  void* handle = nullptr;
  GetClassNamesFn getClassNames = nullptr;
  GetClassObjectFn getClassObject = nullptr;
  DestroyObjectFn destroyObject = nullptr;
  // False with the reason in `error` when the library does not load or lacks an export.
  bool load(const std::string& path, std::string& error);
};

}  // namespace host_kit
