#pragma once
// This test program started again as a child: one test selected, one
// environment variable set, its output (stdout and stderr) into a file. It can
// be killed as a host process dies.
#include <string>

class ChildProcess {
 public:
  // Paths and values in UTF-8.
  ChildProcess(const std::string& gtestFilter, const std::string& variable, const std::string& value,
               const std::string& outputFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return started_; }
  // Ends it at once, as a killed host process ends, and waits for it.
  void kill();
  // Waits for it to end by itself; its exit status, or -1 when it was not running.
  int wait();

 private:
  bool started_ = false;
  long long id_ = 0;  // the process id, or the process handle on Windows
};
