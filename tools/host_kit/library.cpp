/*
 * Opens the add-in's library and resolves the three exports used to reach its components.
 */
#include "host_kit/library.h"

namespace host_kit {

bool Library::load(const std::string& path, std::string& error) {
  handle = loadLibrary(path);
  if (!handle) {
    error = "cannot load " + path + ": " + loadError();
    return false;
  }
  getClassNames = reinterpret_cast<GetClassNamesFn>(findExport(handle, "GetClassNames"));
  getClassObject = reinterpret_cast<GetClassObjectFn>(findExport(handle, "GetClassObject"));
  destroyObject = reinterpret_cast<DestroyObjectFn>(findExport(handle, "DestroyObject"));
  // On this failure the handle and the pointers already found stay set, so rely on the result, not
  // on handle.
  if (!getClassNames || !getClassObject || !destroyObject) {
    error = "an export is missing";
    return false;
  }
  return true;
}

}  // namespace host_kit
