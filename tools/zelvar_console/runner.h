#pragma once
// Runs calls one after another, from the command line, a scenario file or
// the prompt: one call per line, "# ..." a comment, and a few commands of
// the console's own that begin with a dot (.help lists them).
#include <istream>
#include <string>
#include <vector>

#include "addin_session.h"
#include "arguments.h"
#include "device_control.h"
#include "output.h"

namespace zc {

// Words of a line: blanks separate, double quotes keep blanks ("" is an empty
// word), a backslash inside quotes takes the next character as it is.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

class Runner {
 public:
  Runner(AddinSession& session, Output& out, DeviceControl& device, bool russian)
      : session(session), out(out), device(device), russian(russian) {}

  ArgumentContext context;
  bool keepGoing = false;

  // One call; false when it failed or could not be made.
  bool call(const std::string& method, const std::vector<std::string>& words);
  // A setting given before the first call; shown only when it fails.
  bool setting(const std::string& name, const std::string& value);
  // One line of a scenario; false when it failed. Sets quit for .quit.
  bool line(const std::string& text, bool& quit);
  // Every line of the stream; stops at the first failure unless keepGoing.
  void lines(std::istream& in, bool prompt);
  void list() { out.methods(session.methods()); }
  void showTape();
  // The add-in's log file: .log shows what it wrote since the last look.
  void watchLog(const std::string& path);
  void finish() { out.summary(calls, failed, problems); }
  // 0 all went well, 1 a call failed, 2 something given could not be used.
  int status() const { return problems ? 2 : failed ? 1 : 0; }

 private:
  AddinSession& session;
  Output& out;
  DeviceControl& device;
  bool russian;
  int calls = 0, failed = 0, problems = 0;
  std::string logPath;
  size_t logSeen = 0;
  bool command(const std::string& name, const std::string& rest, bool& quit);
  bool problem(const std::string& text);
  std::string suggestion(const std::string& name) const;
};

}  // namespace zc
