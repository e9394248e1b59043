/*
 * Drives the simulated register through one shared client and turns its JSON text answers into
 * values for the suites. Configurations and faults go in as dumped JSON, and a non-zero answer
 * becomes an exception. The call views read the journal afresh on each use, so they cover what has
 * happened since it was last cleared. While tracing, entries move into a second store before a
 * clear, and takeTrace hands that store over.
 */
#include "support/emulator_control.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "platform/platform.h"
#include "platform/utf.h"

platform::WideString libraryPath(const char* variable) {
  const char* value = std::getenv(variable);
  // An unset variable gives an empty path, since a std::string must not be built from a null
  // pointer.
  platform::WideString path = platform::utf8ToUtf16(value ? value : "");
  for (auto& c : path)
    if (c == u'/' || c == u'\\') c = platform::kPathSeparator;
  return path;
}

EmulatorControl& EmulatorControl::instance() {
  static EmulatorControl control;
  return control;
}

EmulatorControl::EmulatorControl() : path_(libraryPath("ZELVAR3_EMULATOR")) {
  std::string error;  // available() says it
  control.load(platform::utf16ToUtf8(path_), error);
}

void EmulatorControl::reset(const nlohmann::json& config) {
  // Must come before the reset and clear below, or the trace would lose the calls made so far.
  keepJournal();
  if (control.reset(config.dump().c_str()) != 0) throw std::runtime_error("emulator refused its config");
  control.clearJournal();
}

void EmulatorControl::clearJournal() {
  keepJournal();
  control.clearJournal();
}

bool EmulatorControl::tracing() {
  // Read once per process: changing the variable after the first call has no effect.
  static const bool on = [] {
    const char* dir = std::getenv("ZELVAR_TRACE_DIR");
    return dir && *dir;
  }();
  return on;
}

void EmulatorControl::keepJournal() {
  if (!tracing()) return;
  // Moving is fine here because journal() parses a new copy on each call.
  for (auto& entry : journal()) kept.push_back(std::move(entry));
}

nlohmann::json EmulatorControl::takeTrace() {
  keepJournal();
  control.clearJournal();
  nlohmann::json all = nlohmann::json::array();
  // The swap also leaves kept as an empty array, ready for the next entries.
  all.swap(kept);
  return all;
}

nlohmann::json EmulatorControl::tapeLayout() const { return nlohmann::json::parse(control.tapeLayout()); }

void EmulatorControl::injectLostQueries(int call, const nlohmann::json& what) {
  for (int i = 0; i < 4; ++i) {
    nlohmann::json fault = what;
    fault["export"] = "zelvar3_fremu_query";
    // With call 3 the faults land on calls 3, 4, 5 and 6; export and call in `what` are
    // overwritten.
    fault["call"] = call + i;
    inject(fault);
  }
}

void EmulatorControl::inject(const nlohmann::json& fault) {
  if (control.inject(fault.dump().c_str()) != 0)
    throw std::runtime_error("emulator refused the fault " + fault.dump());
}

nlohmann::json EmulatorControl::journal() const {
  return nlohmann::json::parse(control.journal());
}

std::vector<nlohmann::json> EmulatorControl::calls(const std::string& exportName) const {
  std::vector<nlohmann::json> out;
  for (const auto& entry : journal())
    if (entry.contains("export") && entry["export"] == exportName) out.push_back(entry);
  return out;
}

std::vector<JournalCall> EmulatorControl::journalCalls(bool withQueries) const {
  std::vector<JournalCall> calls;
  std::map<std::string, int> seen;
  for (const auto& entry : journal()) {
    const std::string name = entry.value("export", "");
    // Counted per export name: calls A, B, A get 1, 1, 2.
    const int occurrence = ++seen[name];
    if (!withQueries && name == "zelvar3_fremu_query") continue;
    const auto request = entry.find("request");
    // A missing or non-string request counts as not given, which keeps it distinct from an empty
    // text.
    const bool given = request != entry.end() && request->is_string();
    calls.push_back({name, occurrence, given ? request->get<std::string>() : std::string(), given});
  }
  return calls;
}

std::vector<std::string> EmulatorControl::exportsCalled(bool withQueries) const {
  std::vector<std::string> names;
  for (const JournalCall& call : journalCalls(withQueries)) names.push_back(call.exportName);
  return names;
}

std::vector<std::string> EmulatorControl::requestsOf(const std::string& exportName, const std::string& none) const {
  std::vector<std::string> requests;
  for (const JournalCall& call : journalCalls())
    if (call.exportName == exportName) requests.push_back(call.given ? call.request : none);
  return requests;
}
