/*
 * Fills a set of control functions from a loaded module and accepts it only when all ten exports
 * are found. load opens the library and hands it to bind, which looks up the names and lets bound
 * judge the result.
 */
#include "host_kit/emulator_control.h"

#include "host_kit/library.h"

namespace host_kit {

namespace {
// Fn comes from the field, so the cast always takes the field's signature; the export itself is
// not checked against it.
template <typename Fn>
void bindExport(void* module, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(findExport(module, name));
}
}  // namespace

// Starts from a blank set, so no pointer of an earlier module survives. After a partial failure
// the exports that were found stay set.
bool EmulatorControl::bind(void* module) {
  *this = EmulatorControl{};
  if (!module) return false;
  bindExport(module, "zelvar3emu_reset", reset);
  bindExport(module, "zelvar3emu_journal", journal);
  bindExport(module, "zelvar3emu_clear_journal", clearJournal);
  bindExport(module, "zelvar3emu_inject", inject);
  bindExport(module, "zelvar3emu_clear_faults", clearFaults);
  bindExport(module, "zelvar3emu_tape", tape);
  bindExport(module, "zelvar3emu_clear_tape", clearTape);
  bindExport(module, "zelvar3emu_tape_layout", tapeLayout);
  bindExport(module, "zelvar3emu_restart", restart);
  bindExport(module, "zelvar3emu_offline", offline);
  return bound();
}

bool EmulatorControl::load(const std::string& path, std::string& error) {
  // An empty path never reaches the loader, because glibc's dlopen would take it for the main
  // program.
  void* module = path.empty() ? nullptr : loadLibrary(path);
  if (!module) {
    error = "cannot load the emulator " + path + ": " + loadError();
    return false;
  }
  if (!bind(module)) {
    error = "the emulator lacks a control export";
    return false;
  }
  return true;
}

bool EmulatorControl::bound() const {
  return reset && journal && clearJournal && inject && clearFaults && tape && clearTape && tapeLayout && restart && offline;
}

}  // namespace host_kit
