/*
 * Starts this same executable again through /proc/self/exe with posix_spawn, with a test filter
 * and one more environment variable. kill and wait both reap the child and clear started_, so the
 * destructor acts only on a child that is still held.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

ChildProcess::ChildProcess(const std::string& gtestFilter, const std::string& variable,
                           const std::string& value, const std::string& outputFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(variable + "=" + value);
  std::vector<char*> envp;
  // Taken only once `env` is complete: a later push_back could move the strings and leave these
  // pointers dangling.
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + gtestFilter;
  char* argv[] = {&self[0], &filter[0], nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open, so that stderr joins the file and not the parent's stdout.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  started_ = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&files);
  id_ = pid;
}

void ChildProcess::kill() {
  if (!started_) return;
  ::kill(static_cast<pid_t>(id_), SIGKILL);
  int status = 0;
  waitpid(static_cast<pid_t>(id_), &status, 0);
  started_ = false;
}

int ChildProcess::wait() {
  if (!started_) return -1;
  int status = 0;
  started_ = false;
  if (waitpid(static_cast<pid_t>(id_), &status, 0) < 0) return -1;
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildProcess::~ChildProcess() { kill(); }
