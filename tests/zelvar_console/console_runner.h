#pragma once
// Runs the console as a person would from a shell: its arguments, optionally
// a file as its standard input; gives back its exit status and everything it
// wrote (standard output and error together, in order).
#include <string>
#include <vector>

struct ConsoleRun {
  int status = -1;
  std::string output;
};

ConsoleRun runConsole(const std::vector<std::string>& args, const std::string& stdinFile = "");
