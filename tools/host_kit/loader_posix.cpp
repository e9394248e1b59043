/*
 * Implements the loader functions with dlopen, dlsym and dlerror; RTLD_NOW makes unresolved
 * functions fail at load, not at their first call.
 */
#include <dlfcn.h>

#include "host_kit/library.h"

namespace host_kit {

void* loadLibrary(const std::string& utf8Path) { return dlopen(utf8Path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* findExport(void* library, const char* name) { return dlsym(library, name); }

std::string loadError() {
  // Reading the message also clears it.
  const char* e = dlerror();
  return e ? e : "unknown reason";
}

}  // namespace host_kit
