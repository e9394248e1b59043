#pragma once
// The simulated register's control exports for the suites: the host kit's
// client, bound to the module the binding loads (loading the same path again
// gives the same module), with its answers as JSON.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_kit/emulator_control.h"
#include "platform/wide.h"

// Path of a library named by an environment variable, in native form.
platform::WideString libraryPath(const char* variable);

// One call the register received: its export, the request it was given
// ("" for none), and which call of that export it was (1 for the first).
struct JournalCall {
  std::string exportName;
  int occurrence;
  std::string request;
  bool given;  // the call carried a request text
};

class EmulatorControl {
 public:
  static EmulatorControl& instance();
  bool available() const { return control.bound(); }
  const platform::WideString& path() const { return path_; }

  // Drops all state and applies the configuration; clears the journal.
  void reset(const nlohmann::json& config);
  void inject(const nlohmann::json& fault);
  // The answers of the task queries from the `call`-th on lost (`what`, a
  // failed call by default) four times in a row: the query and the three
  // times it is asked again.
  void injectLostQueries(int call, const nlohmann::json& what = {{"result", -3}});
  void clearJournal();
  void clearFaults() { control.clearFaults(); }
  // Every call since the last reset or clearJournal, oldest first.
  nlohmann::json journal() const;
  // The register restarts (every handle answers -1 from now on), or goes
  // off the network and comes back; its state stays.
  void restart() { control.restart(); }
  void offline(bool on) { control.offline(on ? 1 : 0); }
  // What the register printed, and where each document of it starts
  // ({"documents":[{"at","fd"}],...}).
  std::string tape() const { return control.tape(); }
  nlohmann::json tapeLayout() const;
  // The journal's calls, oldest first; the task queries (zelvar3_fremu_query)
  // only with `withQueries`. The one reader of the journal for the fixtures.
  std::vector<JournalCall> journalCalls(bool withQueries = true) const;
  // Its views: the exports called, oldest first; the requests one export
  // received, `none` standing for a call given none.
  std::vector<std::string> exportsCalled(bool withQueries = true) const;
  std::vector<std::string> requestsOf(const std::string& exportName, const std::string& none = "") const;
  // Calls of one export since the last reset.
  std::vector<nlohmann::json> calls(const std::string& exportName) const;

  // With ZELVAR_TRACE_DIR set, the journal is kept across resets and
  // clears, so that a case's whole run can be written out; takeTrace gives
  // every call since the last take and clears the journal.
  static bool tracing();
  nlohmann::json takeTrace();

 private:
  EmulatorControl();
  platform::WideString path_;
  host_kit::EmulatorControl control;
  void keepJournal();
  nlohmann::json kept = nlohmann::json::array();
};
