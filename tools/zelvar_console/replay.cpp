#include "replay.h"

#include <charconv>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "addin_session.h"
#include "host_kit/library.h"
#include "library_config.h"
#include "log_records.h"
#include "system.h"

namespace zc {
namespace {

// Log contexts, compared exactly. Records under other contexts matter only as the text of a
// "logged" argument or as the mark of a new start.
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
  std::vector<std::string> initAnswers;  // before the first call: Init's
  std::vector<LoggedCall> calls;
  int unfinished = 0;  // calls the log does not see to their end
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
    a.value = r.message;
    // Clearing this lets the next record of the same context go to the next argument that waits
    // for it.
    a.awaited.clear();
    return true;
  }
  return false;
}

Day readDay(const std::vector<LogRecord>& records) {
  Day day;
  LoggedCall current;
  bool inCall = false;
  for (const LogRecord& r : records) {
    // Tried before all other tests, so a record that is an argument's text is never taken for a
    // call, an answer or an end, whatever it says.
    if (inCall && takeLogged(current, r)) continue;
    // 13 is the length of "call " plus " as func". A longer message has a name between them: in
    // "call OpenShift as func", 22 characters long, the 9 from position 5 are the name.
    if (r.context == kCalls && r.message.rfind("call ", 0) == 0 && r.message.size() > 13 &&
        r.message.compare(r.message.size() - 8, 8, " as func") == 0) {
      // A new call while one is open means the earlier one has no end in the log. It is counted
      // and dropped, as there is no outcome to compare.
      if (inCall) ++day.unfinished;
      current = LoggedCall();
      current.method = r.message.substr(5, r.message.size() - 13);
      inCall = true;
    } else if (inCall && r.context == kCalls && r.message.rfind("argument ", 0) == 0) {
      // "argument <n> <kind>[ <value>]"
      const std::size_t kindStart = r.message.find(' ', 9);
      if (kindStart == std::string::npos) continue;
      // The value runs to the end of the record, spaces included: "argument 2 text a b" gives the
      // kind "text" and the value "a b". A record without a second space has a kind and no value.
      const std::size_t valueStart = r.message.find(' ', kindStart + 1);
      LoggedArgument a;
      a.kind = r.message.substr(kindStart + 1, valueStart == std::string::npos ? std::string::npos
                                                                                : valueStart - kindStart - 1);
      if (valueStart != std::string::npos) a.value = r.message.substr(valueStart + 1);
      if (a.kind == "logged") {
        // For this kind the value names the context of a later record, so it moves to awaited and
        // takeLogged fills in the text.
        a.awaited = a.value;
        a.value.clear();
      }
      // Arguments keep the order of their records; the logged number is not used.
      current.arguments.push_back(a);
    } else if (r.context == kExchange) {
      // An answer inside a call belongs to that call. Outside one it counts as Init's until the
      // first call has finished, and later ones are left out.
      if (inCall) current.answers.push_back(r.message);
      else if (day.calls.empty()) day.initAnswers.push_back(r.message);
    } else if (inCall && r.context == kCalls && readEnd(r.message, current)) {
      current.ended = true;
      day.calls.push_back(current);
      inCall = false;
    } else if (r.context == "AddInZelvar::AddInZelvar" && r.message == "log started" && inCall) {
      ++day.unfinished;  // the process ended inside the call
      inCall = false;
    }
  }
  // The log stops in the middle of a call.
  if (inCall) ++day.unfinished;
  return day;
}

// The host's parameter as the log describes it.
Argument argumentOf(const LoggedArgument& a) {
  Argument out;
  if (a.kind == "text") {
    out.kind = ParamKind::Text;
    // Plain texts are logged escaped, so this is undone here. The texts of "logged" arguments are
    // used unchanged.
    out.text = unescapedLogText(a.value);
  } else if (a.kind == "logged") {
    // A call refused before its package was logged needs none.
    out.kind = ParamKind::Text;
    out.text = a.value;
  } else if (a.kind == "number") {
    out.kind = ParamKind::Number;
    long long whole = 0;
    // Text that is not a number leaves whole at 0.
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

// One answer per line, each with its line end; no answers give an empty text.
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
  // True only when the library loads and has all three exports, so the pointers can be called
  // without a test afterwards. Their types must match the exports, since the casts check nothing.
  bool bind(const std::string& path) {
    void* module = host_kit::loadLibrary(path);
    if (!module) return false;
    answers = reinterpret_cast<int (*)(const char*)>(host_kit::findExport(module, "zelvar3replay_answers"));
    missed = reinterpret_cast<int (*)()>(host_kit::findExport(module, "zelvar3replay_missed"));
    left = reinterpret_cast<int (*)()>(host_kit::findExport(module, "zelvar3replay_left"));
    return answers && missed && left;
  }
};

}  // namespace

int replayLogs(const std::vector<std::string>& logs, const std::string& addinPath) {
  std::vector<LogRecord> records;
  for (const std::string& file : rolledFilesInOrder(logs)) {
    std::string text;
    if (!readFile(file, text)) {
      write(stderr, "zelvar_console: cannot read the log " + file + "\n");
      return 2;
    }
    const std::vector<LogRecord> more = readLogRecords(text);
    records.insert(records.end(), more.begin(), more.end());
  }
  const Day day = readDay(records);
  if (day.calls.empty()) {
    write(stderr, "zelvar_console: the log records no host call to replay\n");
    return 2;
  }

  const std::string library = programFolder() + kReplayLibraryFile;
  ReplayDevice device;
  if (!device.bind(library)) {
    write(stderr, "zelvar_console: the replaying device library does not load: " + library + "\n");
    return 3;
  }
  LibraryConfig config;
  std::string error;
  if (!config.pointAt(library, error)) {
    write(stderr, "zelvar_console: " + error + "\n");
    return 4;
  }
  device.answers(joinLines(day.initAnswers).c_str());
  AddinSession session;
  if (!session.load(addinPath, error)) {
    config.restore();
    write(stderr, "zelvar_console: " + error + "\n");
    return 3;
  }
  session.init();
  config.restore();
  session.setLocale("en_US");

  int differ = 0, replayed = 0;
  for (std::size_t i = 0; i < day.calls.size(); ++i) {
    const LoggedCall& call = day.calls[i];
    const MethodInfo* method = session.find(call.method);
    const std::string number = std::to_string(i + 1) + ". " + call.method;
    if (!method) {
      say(number + ": not replayed, the add-in has no such method");
      continue;
    }
    std::vector<Argument> arguments;
    for (const LoggedArgument& a : call.arguments) arguments.push_back(argumentOf(a));
    device.answers(joinLines(call.answers).c_str());
    const CallResult r = session.call(*method, arguments);
    ++replayed;
    const std::string logged = result(call.value, call.codeSet, call.code, call.message);
    const std::string again = result(r.ok(), call.codeSet && r.codeSet, r.code, r.message);
    const bool same = call.value == r.ok() && (!call.codeSet || !r.codeSet || call.code == r.code);
    if (!same) ++differ;
    std::string line = number + ": logged " + logged + " | replayed " + again + (same ? "" : "  DIFFERS");
    const int missed = device.missed(), left = device.left();
    if (missed > 0) line += " (" + std::to_string(missed) + " device call(s) the log has no answer for)";
    if (left > 0) line += " (" + std::to_string(left) + " logged device answer(s) not asked for)";
    say(line);
  }
  if (day.unfinished > 0)
    say(std::to_string(day.unfinished) + " call(s) the log does not see to their end: not replayed");
  say(std::to_string(replayed) + " calls, " + std::to_string(differ) + " differ");
  return differ == 0 ? 0 : 1;
}

}  // namespace zc
