/*
 * Builds one shell command from the arguments, runs it through popen and reads the output to its
 * end before pclose collects the exit status.
 */
#include <sys/wait.h>

#include <cstdio>

#include "console_runner.h"

namespace {
// A single quote closes the text, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

ConsoleRun runConsole(const std::vector<std::string>& args, const std::string& stdinFile) {
  std::string command = quoted(ZC_CONSOLE);
  for (const auto& a : args) command += " " + quoted(a);
  command += " <" + (stdinFile.empty() ? std::string("/dev/null") : quoted(stdinFile)) + " 2>&1";
  ConsoleRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // A console ended by a signal gives -1, as does a failed popen.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
