/*
 * Loads the emulator library and fills the function pointers through which a test resets it and
 * reads its journal and tape. The pointers may be called once load has returned true.
 */
#include "emulator_control.h"

#include "host.h"

namespace th {

bool EmulatorControl::load(const std::string& path, std::string& error) {
  void* module = loadLibrary(path);
  if (!module) {
    error = "cannot load the emulator " + path + ": " + loadError();
    return false;
  }
  reset = reinterpret_cast<int (*)(const char*)>(findExport(module, "zelvar3emu_reset"));
  journal = reinterpret_cast<const char* (*)()>(findExport(module, "zelvar3emu_journal"));
  clearJournal = reinterpret_cast<void (*)()>(findExport(module, "zelvar3emu_clear_journal"));
  tape = reinterpret_cast<const char* (*)()>(findExport(module, "zelvar3emu_tape"));
  clearTape = reinterpret_cast<void (*)()>(findExport(module, "zelvar3emu_clear_tape"));
  if (!reset || !journal || !clearJournal || !tape || !clearTape) {
    error = "the emulator lacks a control export";
    return false;
  }
  return true;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // Resumes after the match, so matches do not overlap: "aa" occurs once in "aaa". An empty part
  // would keep the search from advancing.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace th
