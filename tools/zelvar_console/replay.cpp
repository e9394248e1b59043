#include "replay.h"

#include <charconv>
#include <map>
#include <utility>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "addin_session.h"
#include "host_kit/library.h"
#include "config_files.h"
#include "log_records.h"
#include "system.h"

namespace zc {
namespace {

constexpr const char* kCalls = "AddInZelvar::CallAsFunc";
constexpr const char* kExchange = "ZelvarIntf::exchange";

struct LoggedArgument {
  std::string kind, value;
  std::string awaited;  // "logged": the context of the record that holds the text
};

struct LoggedCall {
  std::string method;
  std::vector<LoggedArgument> arguments;
  std::vector<std::string> answers;  // the device library's, as logged
  bool ended = false;
  bool value = false;
  int code = 0;
  bool codeSet = true;  // false: a method with no result code of its own
  std::string message;
};

struct Day {
  std::string thread;                    // the host thread the session ran on
  bool started = false;                  // it begins with the component's "log started"
  std::vector<std::string> initAnswers;  // before the first call: Init's
  std::vector<LoggedCall> calls;
  int unfinished = 0;  // calls the log does not see to their end
  int before = 0;      // records before the first whole call, of one whose start is gone
};

// "<Method>: <true|false>, <code> <message>, <n> ms", or for a method that
// keeps no code "<Method>: <true|false>, no result code of its own, <n> ms"
bool readEnd(const std::string& message, LoggedCall& call) {
  static const std::regex end(R"(^(\S+): (true|false), (-?\d+) (.*), \d+ ms$)");
  static const std::regex noCode(R"(^(\S+): (true|false), no result code of its own, \d+ ms$)");
  std::smatch m;
  if (std::regex_match(message, m, noCode) && m[1] == call.method) {
    call.value = m[2] == "true";
    call.codeSet = false;
    return true;
  }
  if (!std::regex_match(message, m, end) || m[1] != call.method) return false;
  call.value = m[2] == "true";
  call.code = std::stoi(m[3]);
  call.message = m[4];
  return true;
}

// The record a "logged" argument waits for gives its text as it stands.
bool takeLogged(LoggedCall& call, const LogRecord& r) {
  for (LoggedArgument& a : call.arguments) {
    if (a.awaited.empty() || a.awaited != r.context) continue;
    a.value = unescapedLogText(r.message);
    a.awaited.clear();
    return true;
  }
  return false;
}

bool isCallStart(const LogRecord& r) {
  return r.context == kCalls && r.message.rfind("call ", 0) == 0 && r.message.size() > 13 &&
         r.message.compare(r.message.size() - 8, 8, " as func") == 0;
}

bool isLogStart(const LogRecord& r) {
  return r.context == "AddInZelvar::AddInZelvar" && r.message.rfind("log started", 0) == 0;
}

// The calls of one session, from its first whole call on.
Day readDay(const std::vector<LogRecord>& records, bool started) {
  Day day;
  day.started = started;
  LoggedCall current;
  bool inCall = false;
  for (const LogRecord& r : records) {
    if (inCall && takeLogged(current, r)) continue;
    if (isCallStart(r)) {
      if (inCall) ++day.unfinished;
      current = LoggedCall();
      current.method = r.message.substr(5, r.message.size() - 13);
      inCall = true;
    } else if (inCall && r.context == kCalls && r.message.rfind("argument ", 0) == 0) {
      // "argument <n> <kind>[ <value>]"
      const std::size_t kindStart = r.message.find(' ', 9);
      if (kindStart == std::string::npos) continue;
      const std::size_t valueStart = r.message.find(' ', kindStart + 1);
      LoggedArgument a;
      a.kind = r.message.substr(kindStart + 1, valueStart == std::string::npos ? std::string::npos
                                                                                : valueStart - kindStart - 1);
      if (valueStart != std::string::npos) a.value = r.message.substr(valueStart + 1);
      if (a.kind == "logged") {
        a.awaited = a.value;
        a.value.clear();
      }
      current.arguments.push_back(a);
    } else if (r.context == kExchange) {
      if (inCall) current.answers.push_back(r.message);
      else if (day.calls.empty() && day.started) day.initAnswers.push_back(r.message);
      else if (day.calls.empty()) ++day.before;
    } else if (inCall && r.context == kCalls && readEnd(r.message, current)) {
      current.ended = true;
      day.calls.push_back(current);
      inCall = false;
    } else if (!inCall && day.calls.empty() && !day.started && r.context == kCalls) {
      ++day.before;  // the end of a call whose start is in a file gone
    }
  }
  if (inCall) ++day.unfinished;
  return day;
}

// The log's records split into host sessions: by thread, each component's
// "log started" beginning a new one on its thread. Several processes writing
// one log interleave their records; each session replays on its own, in the
// order it began.
std::vector<Day> sessionsOf(const std::vector<LogRecord>& records) {
  std::vector<std::vector<LogRecord>> parts;
  std::vector<std::string> threads;
  std::vector<bool> started;
  std::map<std::string, std::size_t> open;  // thread -> its current part
  for (const LogRecord& r : records) {
    auto found = open.find(r.thread);
    if (found == open.end() || isLogStart(r)) {
      open[r.thread] = parts.size();
      parts.emplace_back();
      threads.push_back(r.thread);
      started.push_back(isLogStart(r));
      found = open.find(r.thread);
    }
    parts[found->second].push_back(r);
  }
  std::vector<Day> days;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Day read = readDay(parts[i], started[i]);
    read.thread = threads[i];
    if (!read.calls.empty() || read.unfinished > 0) days.push_back(read);
  }
  return days;
}

// The host's parameter as the log describes it.
Argument argumentOf(const LoggedArgument& a) {
  Argument out;
  if (a.kind == "text") {
    out.kind = ParamKind::Text;
    out.text = unescapedLogText(a.value);
  } else if (a.kind == "logged") {
    // A call refused before its package was logged needs none.
    out.kind = ParamKind::Text;
    out.text = a.value;
  } else if (a.kind == "number") {
    out.kind = ParamKind::Number;
    long long whole = 0;
    std::from_chars(a.value.data(), a.value.data() + a.value.size(), whole);
    out.number = static_cast<int32_t>(whole);
  } else if (a.kind == "real") {
    out.kind = ParamKind::Amount;
    out.amount = std::strtod(a.value.c_str(), nullptr);
  } else if (a.kind == "bool") {
    out.kind = ParamKind::Unread;
  } else {
    out.kind = ParamKind::OutText;  // empty, or written by the add-in
  }
  return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::string result(bool value, bool codeSet, int code, const std::string& message) {
  if (!codeSet) return std::string(value ? "true" : "false") + " (no result code of its own)";
  return std::string(value ? "true" : "false") + " " + std::to_string(code) + " " + message;
}

void say(const std::string& text) { write(stdout, text + "\n"); }

struct ReplayDevice {
  int (*answers)(const char*) = nullptr;
  int (*missed)() = nullptr;
  int (*left)() = nullptr;
  bool bind(const std::string& path) {
    void* module = host_kit::loadLibrary(path);
    if (!module) return false;
    answers = reinterpret_cast<int (*)(const char*)>(host_kit::findExport(module, "zelvar3replay_answers"));
    missed = reinterpret_cast<int (*)()>(host_kit::findExport(module, "zelvar3replay_missed"));
    left = reinterpret_cast<int (*)()>(host_kit::findExport(module, "zelvar3replay_left"));
    return answers && missed && left;
  }
};

// The handle of the device identifier "zelvar<n>" a call passes first; 0
// when it passes none.
int deviceHandleOf(const LoggedCall& call) {
  if (call.arguments.empty() || call.arguments[0].kind != "text") return 0;
  const std::string& id = call.arguments[0].value;
  if (id.rfind("zelvar", 0) != 0 || id.size() == 6) return 0;
  int handle = 0;
  const auto read = std::from_chars(id.data() + 6, id.data() + id.size(), handle);
  return read.ec == std::errc() && read.ptr == id.data() + id.size() ? handle : 0;
}

// Index of the first call that names an open device before any Open; -1
// when the session opens its device itself (or uses none).
int firstCallWithoutOpen(const Day& day) {
  for (std::size_t i = 0; i < day.calls.size(); ++i) {
    if (day.calls[i].method == "Open") return -1;
    if (deviceHandleOf(day.calls[i]) > 0) return static_cast<int>(i);
  }
  return -1;
}

// The device is opened as the log's calls know it, from answers of a
// register that accepts: the log holds none of the session's Open.
bool openAsLogged(AddinSession& session, ReplayDevice& device, int handle) {
  const MethodInfo* set = session.find("SetParameter");
  const MethodInfo* open = session.find("Open");
  if (!set || !open) return false;
  const std::string serial = "0000000000";
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"Serial", serial}, {"Ipaddr", "127.0.0.1"}}) {
    std::vector<Argument> arguments(2);
    arguments[0].text = name;
    arguments[1].text = value;
    session.call(*set, arguments);
  }
  const std::string ok = "{\"extended\":0,\"response\":0}";
  device.answers(("zelvar3_open " + std::to_string(handle) + " 0 ={\"data\":{\"serial\":\"" + serial +
                  "\"},\"extended\":0,\"response\":0}\n"
                  "zelvar3_fremu_enter 0 0 =" + ok + "\n"
                  "zelvar3_fremu_cancel_doc 0 1 ={\"data\":{\"task_id\":1},\"extended\":0,\"response\":0}\n"
                  "zelvar3_fremu_query 0 1 ={\"extended\":113,\"response\":3}\n"
                  "zelvar3_get_fdstate 0 0 ={\"data\":{\"fd_last_doc\":0},\"extended\":0,\"response\":0}\n")
                     .c_str());
  std::vector<Argument> arguments(1);
  arguments[0].kind = ParamKind::OutText;
  return session.call(*open, arguments).ok();
}

struct Tally {
  int replayed = 0, differ = 0;
};

// One session against a component of its own.
bool replaySession(const Day& day, const std::string& addinPath, ReplayDevice& device, Tally& tally,
                   std::string& error) {
  device.answers(joinLines(day.initAnswers).c_str());
  AddinSession session;
  if (!session.load(addinPath, error)) return false;
  session.init();
  session.setLocale("en_US");
  const int unopened = firstCallWithoutOpen(day);
  if (unopened >= 0) {
    const int handle = deviceHandleOf(day.calls[static_cast<std::size_t>(unopened)]);
    const bool opened = openAsLogged(session, device, handle);
    say(std::string("the log holds no Open of this session (its first files are gone?): the device is opened as ") +
        "zelvar" + std::to_string(handle) + (opened ? "" : " (that failed)") + " and the replay starts from call 1. " +
        day.calls.front().method);
  } else if (!day.started) {
    say("the log starts inside the session: the replay starts from its first whole call, 1. " +
        day.calls.front().method);
  }
  Tally mine;
  for (std::size_t i = 0; i < day.calls.size(); ++i) {
    const LoggedCall& logged = day.calls[i];
    const MethodInfo* method = session.find(logged.method);
    const std::string number = std::to_string(i + 1) + ". " + logged.method;
    if (!method) {
      say(number + ": not replayed, the add-in has no such method");
      continue;
    }
    std::vector<Argument> arguments;
    for (const LoggedArgument& a : logged.arguments) arguments.push_back(argumentOf(a));
    device.answers(joinLines(logged.answers).c_str());
    const CallResult r = session.call(*method, arguments);
    ++mine.replayed;
    const std::string before = result(logged.value, logged.codeSet, logged.code, logged.message);
    const std::string again = result(r.ok(), logged.codeSet && r.codeSet, r.code, r.message);
    const bool same = logged.value == r.ok() && (!logged.codeSet || !r.codeSet || logged.code == r.code);
    if (!same) ++mine.differ;
    std::string line = number + ": logged " + before + " | replayed " + again + (same ? "" : "  DIFFERS");
    const int missed = device.missed(), left = device.left();
    if (missed > 0) line += " (" + std::to_string(missed) + " device call(s) the log has no answer for)";
    if (left > 0) line += " (" + std::to_string(left) + " logged device answer(s) not asked for)";
    say(line);
  }
  if (day.unfinished > 0)
    say(std::to_string(day.unfinished) + " call(s) the log does not see to their end: not replayed");
  say(std::to_string(mine.replayed) + " calls, " + std::to_string(mine.differ) + " differ");
  tally.replayed += mine.replayed;
  tally.differ += mine.differ;
  return true;
}

// The replay's own program-data folder: the device library's configuration
// names the replaying library, the add-in's its log (off unless --log names
// a file). The till's folders are never read or written.
bool prepareScratch(const std::string& folder, const std::string& library, const std::string& log,
                    std::string& error) {
  const std::string maker = joinPath(folder, "Zelvar Engineering");
  const std::string libraryFolder = joinPath(maker, "library");
  const std::string component = joinPath(maker, "AddInZelvar");
  for (const std::string& f : {maker, libraryFolder, component}) makeFolder(f);
  const std::string logPath = log.empty() ? joinPath(component, "AddInZelvar.log") : absolutePath(log);
  if (!writeFile(joinPath(libraryFolder, "config"), configFileText("[library]\r\npath = " + library + "\r\n")) ||
      !writeFile(joinPath(component, "config"),
                 configFileText("[logs]\r\npath = " + logPath + "\r\nenabled = " + (log.empty() ? "false" : "true") +
                                "\r\n"))) {
    error = "cannot write the replay's configuration in " + folder;
    return false;
  }
  if (!setProgramDataFolder(folder)) {
    error = "the program-data folder cannot be chosen for the replay";
    return false;
  }
  return true;
}

}  // namespace

int replayLogs(const std::vector<std::string>& logs, const std::string& addinPath, const ReplayPlaces& places) {
  std::vector<LogRecord> records;
  for (const std::string& file : rolledFilesInOrder(logs)) {
    std::string text;
    if (!readLogFile(file, text)) {
      write(stderr, "zelvar_console: cannot read the log " + file + "\n");
      return 2;
    }
    const std::vector<LogRecord> more = readLogRecords(text);
    records.insert(records.end(), more.begin(), more.end());
  }
  const std::vector<Day> days = sessionsOf(records);
  bool anyCall = false;
  for (const Day& day : days) anyCall = anyCall || !day.calls.empty();
  if (!anyCall) {
    write(stderr, "zelvar_console: the log records no host call to replay\n");
    return 2;
  }

  const std::string library = programFolder() + kReplayLibraryFile;
  ReplayDevice device;
  if (!device.bind(library)) {
    write(stderr, "zelvar_console: the replaying device library does not load: " + library + "\n");
    return 3;
  }
  const std::string scratch = makeScratchFolder(places.programData);
  std::string error;
  if (scratch.empty() || !prepareScratch(scratch, library, places.log, error)) {
    if (!scratch.empty()) removeFolderTree(scratch);
    write(stderr, "zelvar_console: " + (error.empty() ? "cannot make a folder for the replay" : error) + "\n");
    return 4;
  }
  Tally tally;
  int sessions = 0;
  for (const Day& day : days) {
    if (day.calls.empty()) continue;
    if (days.size() > 1)
      say("-- session " + std::to_string(++sessions) + ", thread " + day.thread + ": " +
          std::to_string(day.calls.size()) + " calls");
    if (!replaySession(day, addinPath, device, tally, error)) {
      removeFolderTree(scratch);
      write(stderr, "zelvar_console: " + error + "\n");
      return 3;
    }
  }
  if (sessions > 1)
    say(std::to_string(sessions) + " sessions: " + std::to_string(tally.replayed) + " calls, " +
        std::to_string(tally.differ) + " differ");
  removeFolderTree(scratch);
  return tally.differ == 0 ? 0 : 1;
}

}  // namespace zc
