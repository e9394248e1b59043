#pragma once
// A thin C++ client of the register's exports, for the demo and the tests:
// runs a task to its end the way a caller polls it.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace zemu_client {

using json = nlohmann::json;
using Plain = int (*)(int, uint16_t, const char**);
using TaskWithRequest = int (*)(int, uint16_t, int*, const char*, const char**);
using TaskWithout = int (*)(int, uint16_t, int*, const char**);

constexpr uint16_t kTimeout = 5000;

struct Answer {
  int result = 0;    // what the export returned
  std::string text;  // the answer text ("" when the export failed)
  json body;         // the text parsed; null when it is not JSON
  int polls = 0;     // polls answered "still running"

  int response() const { return body.is_object() ? body.value("response", 0) : -1; }
  int extended() const { return body.is_object() ? body.value("extended", 0) : -1; }
  const json& data() const;
};

Answer call(Plain export_function, int handle);
// Submits the task and polls until it ends; a failed export or a refused
// first answer ends it at once.
Answer run(TaskWithRequest export_function, int handle, const json& request);
Answer run(TaskWithout export_function, int handle);
Answer run_text(TaskWithRequest export_function, int handle, const char* request);

// Opens a connection and enters fiscal mode; the handle, or the failing result.
int open_entered(const char* address = "127.0.0.20");

}  // namespace zemu_client
