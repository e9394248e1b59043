/*
 * Runs this same executable again as a child, with a test filter and one added environment entry,
 * and kills it at the latest on destruction.
 */
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

ChildProcess::ChildProcess(const std::string& gtestFilter, const std::string& variable,
                           const std::string& value) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(variable + "=" + value);
  std::vector<char*> envp;
  // env must be complete here: growing it later could leave these pointers dangling.
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + gtestFilter;
  char* argv[] = {&self[0], &filter[0], nullptr};
  pid_t pid = 0;
  started_ = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) == 0;
  id_ = pid;
}

void ChildProcess::kill() {
  if (!started_) return;
  ::kill(static_cast<pid_t>(id_), SIGKILL);
  int status = 0;
  waitpid(static_cast<pid_t>(id_), &status, 0);
  // The reaped id may be reused, so a second call must not signal it.
  started_ = false;
}

ChildProcess::~ChildProcess() { kill(); }
