/*
 * Loads the library named by an environment variable and drives it through function pointers
 * looked up by name. The constructor runs once, on the first instance() call, so ZELVAR3_EMULATOR
 * must be set before then. Configurations and faults go in as JSON text, and the journal comes
 * back as JSON text to be parsed. Check available() before using the controls: the pointers are
 * called without a null test.
 */
#include "emulator_control.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/platform.h"
#include "platform/utf.h"

platform::WideString libraryPath(const char* variable) {
  const char* value = std::getenv(variable);
  platform::WideString path = platform::utf8ToUtf16(value ? value : "");
  // Both slash styles become the platform's separator: with '/', "a\b/c" turns into "a/b/c". An
  // unset variable gives an empty path.
  for (auto& c : path)
    if (c == u'/' || c == u'\\') c = platform::kPathSeparator;
  return path;
}

EmulatorControl& EmulatorControl::instance() {
  static EmulatorControl control;
  return control;
}

EmulatorControl::EmulatorControl() : path_(libraryPath("ZELVAR3_EMULATOR")) {
  platform::ModuleHandle module = platform::loadModule(path_);
  if (!module) return;
  reset_ = reinterpret_cast<int (*)(const char*)>(platform::findSymbol(module, "zelvar3emu_reset"));
  journal_ = reinterpret_cast<const char* (*)()>(platform::findSymbol(module, "zelvar3emu_journal"));
  clearJournal_ =
      reinterpret_cast<void (*)()>(platform::findSymbol(module, "zelvar3emu_clear_journal"));
  inject_ = reinterpret_cast<int (*)(const char*)>(platform::findSymbol(module, "zelvar3emu_inject"));
  clearFaults_ = reinterpret_cast<void (*)()>(platform::findSymbol(module, "zelvar3emu_clear_faults"));
  restart_ = reinterpret_cast<void (*)()>(platform::findSymbol(module, "zelvar3emu_restart"));
  offline_ = reinterpret_cast<void (*)(int)>(platform::findSymbol(module, "zelvar3emu_offline"));
  // available() looks at reset_ alone, so one missing export has to clear it.
  if (!journal_ || !clearJournal_ || !inject_ || !clearFaults_ || !restart_ || !offline_) reset_ = nullptr;
}

void EmulatorControl::reset(const nlohmann::json& config) {
  if (reset_(config.dump().c_str()) != 0) throw std::runtime_error("emulator refused its config");
  clearJournal_();
}

void EmulatorControl::inject(const nlohmann::json& fault) {
  if (inject_(fault.dump().c_str()) != 0)
    throw std::runtime_error("emulator refused the fault " + fault.dump());
}

nlohmann::json EmulatorControl::journal() const {
  return nlohmann::json::parse(journal_());
}

std::vector<nlohmann::json> EmulatorControl::calls(const std::string& exportName) const {
  std::vector<nlohmann::json> out;
  // Entries without an "export" member are skipped before the lookup, which needs the key on a
  // const entry.
  for (const auto& entry : journal())
    if (entry.contains("export") && entry["export"] == exportName) out.push_back(entry);
  return out;
}
