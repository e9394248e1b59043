#pragma once
// Runs calls one after another, from the command line, a scenario file or
// the prompt: one call per line, "# ..." a comment, and a few commands of
// the console's own that begin with a dot (.help lists them).
#include <map>
#include <string>
#include <vector>

#include "addin_session.h"
#include "arguments.h"
#include "host_kit/emulator_control.h"
#include "line_input.h"
#include "log_watch.h"
#include "output.h"
#include "paper.h"

namespace zc {

// Words of a line: blanks separate, double quotes keep blanks ("" is an empty
// word), a backslash inside quotes takes the next character as it is.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Whether calls that print fiscal documents may go to the register.
enum class FiscalGuard {
  Allowed,   // the emulator, or --yes
  Ask,       // a real register, a person at the terminal: asked once
  NeedsYes,  // a real register from a scenario: refused without --yes
};

class Runner {
 public:
  Runner(AddinSession& session, Output& out, host_kit::EmulatorControl& device, LogWatch& log)
      : session(session), out(out), device(device), log(log) {}

  ArgumentContext context;
  bool keepGoing = false;
  FiscalGuard guard = FiscalGuard::Allowed;
  std::string library;          // the device library, as messages name it
  LineInput* answers = nullptr;  // where the guard's question is answered
  std::string runPage;           // --html: the whole run's tape as a page, written at the end
  bool openFailed = false;       // the last Open failed
  int openCode = -1;             // and its result code (-1: none set)

  // One call by the name as typed; false when it failed or could not be made.
  bool call(const std::string& method, const std::vector<std::string>& words);
  // A setting given before the first call; shown only when it fails.
  bool setting(const std::string& name, const std::string& value);
  // One line of a scenario; false when it failed. Sets quit for .quit.
  bool line(const std::string& text, bool& quit);
  // Every line of a scenario, named source in messages; stops at the first
  // failure unless keepGoing.
  void scenario(LineInput& in, const std::string& source);
  // Lines typed at the prompt: every one is run, and kept in the history.
  void prompt(LineInput& in);
  void list() { out.methods(session.methods()); }
  // The check's verdicts when the register was not reached: each point not
  // read, and the likely cause.
  void checkNotReached(const std::string& cause);
  // The --html page of the whole run, when asked for.
  void writeRunPage();
  void finish() {
    writeRunPage();
    out.summary(calls, failed, problems);
  }
  // 0 all went well, 1 a call failed or a point of the check did not pass,
  // 2 something given could not be used.
  int status() const { return problems ? 2 : failed || checkFailed ? 1 : 0; }

 private:
  AddinSession& session;
  Output& out;
  host_kit::EmulatorControl& device;
  LogWatch& log;
  int calls = 0, failed = 0, problems = 0;
  bool checkFailed = false;
  std::map<std::string, std::string> documents;  // each method's last text result, by its English name
  std::string source;  // the scenario being run, and its line
  int lineNumber = 0;

  std::string where() const;
  bool command(const std::string& name, const std::string& rest, bool& quit);
  bool problem(const std::string& text);
  // `cancels`: the call voids the register's open document instead.
  bool fiscalAllowed(const std::string& typed, bool cancels = false);
  std::vector<PaperDocument> printed;  // every document of this run so far
  bool showTape(const std::string& rest);
  // .check: the verdicts from the answers so far and the drive's own state.
  bool checkPoints();
  // .cancel: the technician's cancel of the register's open document.
  bool cancelDocument();
  // What the emulator printed since the last look, taken from it.
  std::vector<PaperDocument> takePrinted(std::string& text);
  void writePage(const std::string& path, const std::vector<PaperDocument>& documents);
};

}  // namespace zc
