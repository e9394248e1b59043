/*
 * Looks up exports by name in the library at a path and keeps them as typed function pointers for
 * the caller to use.
 */
#include "device_control.h"

#include "host_abi.h"
#include "system.h"

namespace zc {

bool DeviceControl::bind(const std::string& path) {
  void* module = path.empty() ? nullptr : loadLibrary(path);
  if (!module) return false;
  tape = reinterpret_cast<const char* (*)()>(findExport(module, "zelvar3emu_tape"));
  clearTape = reinterpret_cast<void (*)()>(findExport(module, "zelvar3emu_clear_tape"));
  journal = reinterpret_cast<const char* (*)()>(findExport(module, "zelvar3emu_journal"));
  clearJournal = reinterpret_cast<void (*)()>(findExport(module, "zelvar3emu_clear_journal"));
  tapeLayout = reinterpret_cast<const char* (*)()>(findExport(module, "zelvar3emu_tape_layout"));
  restart = reinterpret_cast<void (*)()>(findExport(module, "zelvar3emu_restart"));
  offline = reinterpret_cast<void (*)(int)>(findExport(module, "zelvar3emu_offline"));
  inject = reinterpret_cast<int (*)(const char*)>(findExport(module, "zelvar3emu_inject"));
  // The tape and journal pairs alone decide the result: tapeLayout, restart, offline and inject
  // can still be null after true, so check each before calling it.
  return bound();
}

}  // namespace zc
