#include "runner.h"

#include "system.h"

#include <cstdio>
#include <iostream>

namespace zc {

namespace {
std::string lowerAscii(std::string s) {
  for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* const kHelp =
    "Each line is one call: the method's English or Russian name, then its arguments.\n"
    "  text        a word, or \"several words\" in double quotes, \"\" for an empty text\n"
    "  @file.xml   the file's contents (UTF-8), named relative to the scenario; @@x is the text @x\n"
    "  $id         the device id the last Open gave; a method's first argument may be left out\n"
    "  numbers     OperationFN's operation type, CashInOutcome's amount (decimal point: 150.50)\n"
    "Results (out parameters) and parameters the add-in does not read are filled in by the console.\n"
    "Commands: .list (the methods)  .tape (what the register printed)  .journal (raw device requests)\n"
    "          .log (what the add-in logged since the last look)  .echo <text>  .help  .quit\n"
    "Lines starting with # are comments.";
}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) return true;
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(line[i]))) {
      const char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\' && quoted && i < line.size()) {
        word += line[i++];
      } else {
        word += c;
      }
    }
    if (quoted) {
      error = "a double quote is not closed";
      return false;
    }
    words.push_back(word);
  }
}

bool Runner::problem(const std::string& text) {
  ++problems;
  out.problem(text);
  return false;
}

std::string Runner::suggestion(const std::string& name) const {
  for (const auto& m : session.methods())
    if (lowerAscii(m.english) == lowerAscii(name)) return m.english;
  return std::string();
}

bool Runner::call(const std::string& method, const std::vector<std::string>& words) {
  const MethodInfo* m = session.find(method);
  if (!m) {
    const std::string like = suggestion(method);
    return problem("the add-in has no method \"" + method + "\"" +
                   (like.empty() ? std::string(" (.list shows them)") : "; did you mean " + like + "?"));
  }
  std::vector<Argument> args;
  std::string error;
  if (!buildArguments(*m, words, context, args, error)) return problem(error);
  const CallResult r = session.call(*m, args);
  ++calls;
  if (m->english == "Open" && r.ok() && !r.outs.empty()) context.deviceId = r.outs[0].text;
  if (m->english == "Close" && r.ok()) context.deviceId.clear();
  out.call(*m, args, r);
  if (!r.ok()) ++failed;
  return r.ok();
}

bool Runner::setting(const std::string& name, const std::string& value) {
  const MethodInfo* m = session.find("SetParameter");
  std::vector<Argument> args;
  std::string error;
  if (!m || !buildArguments(*m, {name, value}, context, args, error)) return problem("the add-in takes no settings");
  const CallResult r = session.call(*m, args);
  if (r.ok()) return true;
  ++calls;
  ++failed;
  out.call(*m, args, r);
  return false;
}

void Runner::watchLog(const std::string& path) {
  logPath = path;
  std::string text;
  logSeen = readFile(path, text) ? text.size() : 0;
}

void Runner::showTape() {
  if (!device.bound()) {
    out.warning("the device library is not the emulator: it keeps no tape");
    return;
  }
  out.tape(device.tape());
  device.clearTape();
}

bool Runner::command(const std::string& name, const std::string& rest, bool& quit) {
  if (name == ".quit" || name == ".exit") { quit = true; return true; }
  if (name == ".echo") { out.echo(rest); return true; }
  if (name == ".list") { list(); return true; }
  if (name == ".help") { out.echo(kHelp); return true; }
  if (name == ".tape") { showTape(); return true; }
  if (name == ".log") {
    std::string text;
    if (logPath.empty() || !readFile(logPath, text)) {
      out.warning("the add-in writes no log (LogIsEnabled is false, or its file cannot be read)");
      return true;
    }
    out.log(logPath, text.size() >= logSeen ? text.substr(logSeen) : text);
    logSeen = text.size();
    return true;
  }
  if (name == ".journal") {
    if (!device.bound()) return problem("the device library is not the emulator: it keeps no journal");
    out.journal(device.journal());
    device.clearJournal();
    return true;
  }
  return problem("unknown command " + name + " (.help lists the commands)");
}

bool Runner::line(const std::string& text, bool& quit) {
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  if (start >= text.size() || text[start] == '#') return true;
  if (text[start] == '.') {
    size_t end = start;
    while (end < text.size() && !blank(text[end])) ++end;
    std::string rest = text.substr(end < text.size() ? end + 1 : end);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
    return command(text.substr(start, end - start), rest, quit);
  }
  std::vector<std::string> words;
  std::string error;
  if (!splitWords(text, words, error)) return problem(error + ": " + text);
  const std::string method = words.front();
  words.erase(words.begin());
  return call(method, words);
}

void Runner::lines(std::istream& in, bool prompt) {
  std::string text;
  int number = 0;
  while (true) {
    if (prompt) {
      std::fputs(russian ? "ККТ> " : "zelvar> ", stdout);
      std::fflush(stdout);
    }
    if (!std::getline(in, text)) break;
    ++number;
    bool quit = false;
    const bool ok = line(text, quit);
    if (quit) break;
    if (!ok && !keepGoing && !prompt) {
      out.warning("stopped at line " + std::to_string(number) + " (--keep-going runs on)");
      break;
    }
  }
  if (prompt) std::fputs("\n", stdout);
}

}  // namespace zc
