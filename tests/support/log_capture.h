#pragma once
// The test program logs to one file of its own (DEVICE_TEST_LOG) in its
// working directory, set up on first use. A capture sees the records written after it was made.
#include <cstdint>
#include <string>
#include <vector>

struct LogRecord {
  std::string context;
  int line = 0;  // the line the record names after its context
  std::string message;
};

class LogCapture {
 public:
  LogCapture();
  // Records written since construction, oldest first.
  std::vector<LogRecord> records() const;
  // Messages of one context, oldest first.
  std::vector<std::string> messages(const std::string& context) const;

 private:
  std::uintmax_t start = 0;
};
