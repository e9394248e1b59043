/*
 * Turns the register's C exports into calls that return a finished Answer. Exports without a task
 * go through call; the others go through poll, which submits the task and then queries its number
 * until the answer is no longer 3/103. Both build the Answer with answer_of, which copies the
 * text, so an Answer does not depend on the export's buffer.
 */
#include "client.h"

#include <functional>

#include "device_exports.h"

namespace zemu_client {
namespace {

constexpr int kMostPolls = 100000;  // a task that never ends fails the caller instead of hanging it

// Parses without exceptions. A failed export leaves the text empty and the body null, so
// response() is then -1.
Answer answer_of(int result, const char* text) {
  Answer a;
  a.result = result;
  if (result == 0 && text) {
    a.text = text;
    a.body = json::parse(a.text, nullptr, false);
    if (a.body.is_discarded()) a.body = nullptr;
  }
  return a;
}

Answer poll(int handle, const std::function<int(int*, const char**)>& submit) {
  int task = 0;
  const char* text = nullptr;
  int result = submit(&task, &text);
  Answer first = answer_of(result, text);
  if (first.result != 0 || first.response() != 0) return first;
  Answer last;
  int running = 0;
  for (int i = 0; i < kMostPolls; ++i) {
    result = zelvar3_fremu_query(handle, kTimeout, task, &text);
    last = answer_of(result, text);
    if (last.result != 0 || last.response() != 3 || last.extended() != 103) break;
    ++running;
  }
  // If the limit runs out, the last answer is still 3/103 and polls equals kMostPolls.
  last.polls = running;
  return last;
}

}  // namespace

// The fallback is static so that the returned reference stays valid. Otherwise it points into this
// Answer and must not outlive it.
const json& Answer::data() const {
  static const json empty = json::object();
  return body.is_object() && body.contains("data") ? body["data"] : empty;
}

Answer call(Plain export_function, int handle) {
  const char* text = nullptr;
  int result = export_function(handle, kTimeout, &text);
  return answer_of(result, text);
}

Answer run(TaskWithRequest export_function, int handle, const json& request) {
  return run_text(export_function, handle, request.dump().c_str());
}

Answer run_text(TaskWithRequest export_function, int handle, const char* request) {
  return poll(handle, [&](int* task, const char** text) {
    return export_function(handle, kTimeout, task, request, text);
  });
}

Answer run(TaskWithout export_function, int handle) {
  return poll(handle, [&](int* task, const char** text) { return export_function(handle, kTimeout, task, text); });
}

int open_entered(const char* address) {
  const char* text = nullptr;
  int handle = zelvar3_open(address, kTimeout, &text);
  if (handle <= 0) return handle;
  int result = zelvar3_fremu_enter(handle, kTimeout, &text);
  return result == 0 ? handle : result;
}

}  // namespace zemu_client
