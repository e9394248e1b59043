// zelvar3_replay: a device library that answers each call with what a log
// recorded for it. zelvar_console replay hands it, before every host call,
// the answers the log holds for that call, one per line as the add-in logged
// them ("<export> <returned> <task> =<escaped text>" or "... -"); each call of
// an export takes the next answer when it is that export's, and is otherwise
// answered as a library that got no answer (counted as missed).
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "log_text.h"

#if defined(_WIN32)
#define REPLAY_API extern "C" __declspec(dllexport)
#else
#define REPLAY_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

struct Answer {
  std::string exportName;
  bool threw = false;  // the library let an exception out, with `text`
  int returned = 0;
  int task = 0;
  bool hasText = false;
  std::string text;
};

std::mutex lock;
std::deque<Answer> answers;
std::string current;  // the text handed out last: it lives until the next call
int missed = 0;

bool parse(const std::string& line, Answer& a) {
  std::istringstream in(line);
  if (!(in >> a.exportName)) return false;
  // "<export> threw <text>"
  const std::string threw = " threw ";
  if (line.compare(a.exportName.size(), threw.size(), threw) == 0) {
    a.threw = true;
    a.text = zc::unescapedLogText(line.substr(a.exportName.size() + threw.size()));
    return true;
  }
  if (!(in >> a.returned >> a.task)) return false;
  in.get();  // the blank before the text
  std::string rest;
  std::getline(in, rest);
  a.hasText = !rest.empty() && rest[0] == '=';
  if (a.hasText) a.text = zc::unescapedLogText(rest.substr(1));
  return a.hasText || rest == "-";
}

// The next answer when it is this export's; false (and one more missed) otherwise.
bool take(const char* exportName, Answer& a) {
  std::lock_guard<std::mutex> guard(lock);
  if (answers.empty() || answers.front().exportName != exportName) {
    ++missed;
    return false;
  }
  a = answers.front();
  answers.pop_front();
  current = a.text;
  return true;
}

// The exception the library let out, again.
void throwIfLogged(const Answer& a) {
  if (a.threw) throw std::runtime_error(a.text);
}

// An answer with its text and task number handed out as the library would.
int answered(const char* exportName, int* task, const char** response, int noAnswer) {
  Answer a;
  if (response) *response = nullptr;
  if (!take(exportName, a)) return noAnswer;
  throwIfLogged(a);
  if (task) *task = a.task;
  if (response && a.hasText) {
    std::lock_guard<std::mutex> guard(lock);
    *response = current.c_str();
  }
  return a.returned;
}

}  // namespace

// The answers for the next host call; the earlier ones not asked for are dropped.
REPLAY_API int zelvar3replay_answers(const char* lines) {
  std::lock_guard<std::mutex> guard(lock);
  answers.clear();
  missed = 0;
  int bad = 0;
  std::istringstream in(lines ? lines : "");
  for (std::string line; std::getline(in, line);) {
    Answer a;
    if (parse(line, a)) answers.push_back(a);
    else if (!line.empty()) ++bad;
  }
  return bad;
}

// Calls since the answers were handed over that found none of theirs.
REPLAY_API int zelvar3replay_missed() {
  std::lock_guard<std::mutex> guard(lock);
  return missed;
}

// Answers handed over that no call asked for.
REPLAY_API int zelvar3replay_left() {
  std::lock_guard<std::mutex> guard(lock);
  return static_cast<int>(answers.size());
}

REPLAY_API int zelvar3_version(int* major, int* minor, int* patch, int* build) {
  Answer a;
  int* parts[] = {major, minor, patch, build};
  for (int* p : parts)
    if (p) *p = 0;
  if (!take("zelvar3_version", a)) return 0;
  throwIfLogged(a);
  std::istringstream in(a.text);
  for (int* p : parts) {
    int value = 0;
    in >> value;
    if (p) *p = value;
    in.get();
  }
  return a.returned;
}

REPLAY_API int zelvar3_open(const char*, std::uint16_t, const char** response) {
  return answered("zelvar3_open", nullptr, response, 0);
}

REPLAY_API int zelvar3_close(int) { return answered("zelvar3_close", nullptr, nullptr, -1); }

#define REPLAY_READ(name) \
  REPLAY_API int name(int, std::uint16_t, const char** response) { return answered(#name, nullptr, response, -1); }
REPLAY_READ(zelvar3_get_info)
REPLAY_READ(zelvar3_get_state)
REPLAY_READ(zelvar3_get_fdstate)
REPLAY_READ(zelvar3_fremu_enter)
REPLAY_READ(zelvar3_fremu_exit)

REPLAY_API int zelvar3_get_fdtag(int, std::uint16_t, int, const char** response) {
  return answered("zelvar3_get_fdtag", nullptr, response, -1);
}

REPLAY_API int zelvar3_fremu_query(int, std::uint16_t, int, const char** response) {
  return answered("zelvar3_fremu_query", nullptr, response, -1);
}

#define REPLAY_TASK_WITH_REQUEST(name)                                                    \
  REPLAY_API int name(int, std::uint16_t, int* task, const char*, const char** response) { \
    return answered(#name, task, response, -1);                                          \
  }
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_open_shift)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_close_shift)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_open_doc)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_close_doc)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_add_item)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_add_text)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_print)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_print_doc)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_registration)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_set_agent)
REPLAY_TASK_WITH_REQUEST(zelvar3_fremu_close_archive)

#define REPLAY_TASK(name)                                                     \
  REPLAY_API int name(int, std::uint16_t, int* task, const char** response) { \
    return answered(#name, task, response, -1);                               \
  }
REPLAY_TASK(zelvar3_fremu_report_x)
REPLAY_TASK(zelvar3_fremu_report_state)
REPLAY_TASK(zelvar3_fremu_cancel_doc)
