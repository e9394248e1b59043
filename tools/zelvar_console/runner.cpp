/*
 * Turns a line of text into either a call on the add-in session or one of the dot commands, and
 * counts what went wrong for status(). scenario() and prompt() feed line(), which splits the text
 * and hands it to command() or call(). A successful call leaves its device id in context and its
 * text result in documents, and .check and .cancel depend on these, so Open has to come first.
 * What the emulator prints is taken off its tape by takePrinted() and collected in printed until
 * writeRunPage() puts it on one page.
 */
#include "runner.h"

#include <cstdio>

#include "document_cancel.h"
#include "drive_state.h"
#include "register_check.h"
#include "suggest.h"
#include "tape_html.h"
#include "system.h"
#include "texts.h"

namespace zc {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Used only to suggest a near name for an unknown command. The dispatch itself is the chain of
// comparisons in command(), so a new command has to be added in both places.
const char* const kDotCommands[] = {".list", ".tape", ".journal", ".log", ".restart", ".offline", ".fault",
                                    ".check", ".cancel", ".echo", ".help", ".quit", ".exit"};

// Joins names for a "did you mean" message: commas between them, and the word of Say::Or before
// the last. A single name stands alone, because the test for i == 0 comes first.
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? say(Say::Or) : ", ") + names[i];
  return out;
}

bool isYes(const std::string& answer) { return answer == "y" || answer == "yes" || answer == "д" || answer == "да"; }
// An empty answer counts as no, so pressing Enter alone never lets a document through.
bool isNo(const std::string& answer) { return answer.empty() || answer == "n" || answer == "no" || answer == "н" || answer == "нет"; }

// Changes only the bytes A to Z. The bytes of Cyrillic letters in UTF-8 lie outside that range, so
// they pass through whole.
std::string lowerAscii(std::string s) {
  for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // Text of blanks only has to be caught here, since substr() throws when it is given npos as the
  // start.
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

// A quote switches quoting on or off anywhere in a word, so ab"c d"e is the one word abc de. On
// failure words still holds those finished before the open quote, and the callers here drop them.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) return true;
    std::string word;
    bool quoted = false;
    // The first character is known not to be blank, so a word always begins here. That is how ""
    // comes to be pushed as an empty word.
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
      error = say(Say::BadQuote, {line});
      return false;
    }
    words.push_back(word);
  }
}

std::string Runner::where() const { return source.empty() ? std::string() : source + ":" + std::to_string(lineNumber); }

// The result is always false, so that callers can report and fail in one return statement. Each
// problem counted here makes status() answer 2, even when calls have failed as well.
bool Runner::problem(const std::string& text) {
  ++problems;
  out.problem(text, where());
  return false;
}

// Decides whether a call that prints or voids a fiscal document may go on. A yes is stored in
// guard, so later calls of this run pass without a question; a no leaves guard as it was, and the
// next such call asks again.
bool Runner::fiscalAllowed(const std::string& typed, bool cancels) {
  if (guard == FiscalGuard::Allowed) return true;
  // Without a source of answers nobody can be asked, so Ask is then refused just as NeedsYes is.
  if (guard == FiscalGuard::NeedsYes || !answers)
    return problem(say(cancels ? Say::CancelNeedsYes : Say::FiscalNeedsYes, {typed, library}));
  std::string question = say(cancels ? Say::CancelAsk : Say::FiscalAsk, {typed, library});
  while (true) {
    std::string answer;
    // The question goes where problems go, so that --json output stays clean.
    std::fflush(stdout);
    write(stderr, question);
    std::fflush(stderr);
    const bool got = answers->next("", answer);
    answer = lowerAscii(trimmed(answer));
    if (got && isYes(answer)) {
      guard = FiscalGuard::Allowed;
      return true;
    }
    // The end of the input counts as a refusal. Without that test the loop would go on asking a
    // closed input.
    if (!got || isNo(answer)) return problem(say(Say::FiscalNotSent, {typed}));
    question = say(Say::FiscalAskAgain);
  }
}

// The order matters: the name is looked up, then the arguments are built, then the guard is asked,
// so nobody is asked to approve a call that could not be made. Only a call that reached the
// session adds to calls; the earlier exits count as problems or refusals.
bool Runner::call(const std::string& method, const std::vector<std::string>& words) {
  const MethodInfo* m = session.find(method);
  if (!m) {
    std::vector<std::string> names;
    // Both names of a method are offered, so a slip in either language finds its neighbour.
    for (const auto& x : session.methods()) {
      names.push_back(x.english);
      names.push_back(x.russian);
    }
    const std::vector<std::string> like = nearestNames(method, names);
    return problem(like.empty() ? say(Say::NoMethod, {method}) : say(Say::NoMethodLike, {method, listed(like)}));
  }
  std::vector<Argument> args;
  std::string error;
  if (!buildArguments(*m, method, words, context, args, error)) return problem(error);
  if (m->printsFiscal && !fiscalAllowed(method)) return false;
  const CallResult r = session.call(*m, args);
  ++calls;
  // Later calls get the device id through context. The first output of a successful Open is taken
  // as that id, and a successful Close empties it again, which makes .check and .cancel refuse.
  if (m->english == "Open" && r.ok() && !r.outs.empty()) context.deviceId = r.outs[0].text;
  if (m->english == "Open") {
    openFailed = !r.ok();
    // A failed Open that set no code is told apart by -1. A later successful Open clears
    // openFailed again.
    openCode = r.codeSet ? static_cast<int>(r.code) : -1;
  }
  if (m->english == "Close" && r.ok()) context.deviceId.clear();
  out.call(*m, args, r, where());
  // Only text results of successful calls are kept, under the English name whichever name was
  // typed. A failed call therefore leaves the earlier text in place, and when a call has several
  // text outputs the last one wins.
  for (const auto& o : r.outs)
    if (r.ok() && (o.tag == host_kit::kPwstr || o.tag == host_kit::kPstr)) documents[m->english] = o.text;
  if (r.ok()) return true;
  ++failed;
  if (!source.empty())
    out.failedAt(say(Say::CallFailed, {method, r.codeSet ? std::to_string(r.code) : "-"}), where());
  return false;
}

// A setting that succeeds is neither shown nor counted. One that fails adds to both calls and
// failed, so the summary never has more failures than calls.
bool Runner::setting(const std::string& name, const std::string& value) {
  const MethodInfo* m = session.find("SetParameter");
  std::vector<Argument> args;
  std::string error;
  if (!m || !buildArguments(*m, "SetParameter", {name, value}, context, args, error))
    return problem(say(Say::NoSettings));
  const CallResult r = session.call(*m, args);
  if (r.ok()) return true;
  ++calls;
  ++failed;
  out.call(*m, args, r, where());
  return false;
}

std::vector<PaperDocument> Runner::takePrinted(std::string& text) {
  text = device.tape();
  const std::string layout = device.tapeLayout ? device.tapeLayout() : "";
  device.clearTape();
  std::vector<PaperDocument> documents = cutIntoDocuments(text, layout);
  printed.insert(printed.end(), documents.begin(), documents.end());
  return documents;
}

// Trouble in drawing the page is only a warning and leaves status() alone, while a file that
// cannot be written is a problem and makes it 2.
void Runner::writePage(const std::string& path, const std::vector<PaperDocument>& documents) {
  const TapePage page = tapePage(documents);
  for (const auto& p : page.problems) out.warning(p, where());
  if (!writeFile(path, page.html)) {
    problem(say(Say::HtmlNotWritten, {path}));
    return;
  }
  out.echo(say(Say::HtmlWritten, {path, counted(static_cast<long>(documents.size()), Noun::Document)}));
}

bool Runner::showTape(const std::string& rest) {
  std::vector<std::string> words;
  std::string error;
  if (!splitWords(rest, words, error)) return problem(error);
  // Accepts either nothing or exactly --html and a path. A path with blanks has to be in quotes,
  // as it would otherwise split into more than two words.
  if (!words.empty() && (words.size() != 2 || words[0] != "--html")) return problem(say(Say::TapeUsage));
  // Having no emulator is a warning with a true result, so a scenario containing .tape goes on
  // against a real register.
  if (!device.bound()) {
    out.warning(say(Say::NoTape), where());
    return true;
  }
  std::string text;
  const std::vector<PaperDocument> documents = takePrinted(text);
  out.tape(text);
  if (!words.empty()) writePage(words[1], documents);
  return true;
}

void Runner::writeRunPage() {
  if (runPage.empty()) return;
  if (!device.bound()) {
    out.warning(say(Say::NoTape));
    return;
  }
  std::string text;
  // Collects what was printed since the last .tape; the text is not needed here, only the
  // documents added to printed.
  takePrinted(text);
  writePage(runPage, printed);
}

// Judges the texts kept from earlier calls and makes no calls through the session itself. A method
// not yet called successfully gives an empty text, because operator[] creates the missing entry.
bool Runner::checkPoints() {
  CheckInputs in;
  in.registration = documents["GetDataKKT"];
  in.status = documents["GetCurrentStatus"];
  DriveState drive;
  if (context.deviceId.empty()) return problem(say(Say::CheckNeedsOpen));
  // A drive that cannot be read does not stop the check: the reason goes into the inputs, and
  // checkRegister() still gives its points.
  if (!drive.bind(library)) in.driveStateError = say(Say::CheckNoDriveState);
  else drive.read(context.deviceId, in.driveState, in.driveStateError);
  in.tillClock = nowSeconds();
  int passed = 0;
  const std::vector<CheckPoint> points = checkRegister(in);
  for (const CheckPoint& p : points) {
    out.verdict(p);
    passed += p.pass;
  }
  out.checkSummary(passed, static_cast<int>(points.size()));
  // Once set, checkFailed stays set, so a later clean check does not hide an earlier bad one. With
  // 7 of 8 points passed the command still returns true and the scenario goes on, but status() is
  // at least 1.
  checkFailed = checkFailed || passed != static_cast<int>(points.size());
  return true;
}

bool Runner::cancelDocument() {
  // It voids whatever document is open, another till's receipt included.
  if (!fiscalAllowed(".cancel", true)) return false;
  if (context.deviceId.empty()) return problem(say(Say::CancelNeedsOpen));
  DocumentCancel cancel;
  if (!cancel.bind(library)) return problem(say(Say::CancelUnavailable));
  std::string answer;
  switch (cancel.run(context.deviceId, answer)) {
    case DocumentCancel::Outcome::cancelled: out.echo(say(Say::DocumentCancelled)); return true;
    // Finding nothing to cancel is a success, so a scenario may use .cancel as a precaution. Only
    // failed leaves the switch and is reported below.
    case DocumentCancel::Outcome::noneOpen: out.echo(say(Say::NoDocumentOpen)); return true;
    case DocumentCancel::Outcome::failed: break;
  }
  return problem(say(Say::CancelFailed, {answer}));
}

void Runner::checkNotReached(const std::string& cause) {
  CheckInputs in;
  in.notReached = say(Say::CheckNotReached);
  const std::vector<CheckPoint> points = checkRegister(in);
  for (const CheckPoint& p : points) out.verdict(p);
  out.checkCause(cause);
  out.checkSummary(0, static_cast<int>(points.size()));
  checkFailed = true;
}

// The result says whether a scenario may go on, and each false comes with a problem or a refusal
// already reported. Here rest is the raw text after the name, which lets .echo keep its inner
// blanks.
bool Runner::command(const std::string& name, const std::string& rest, bool& quit) {
  if (name == ".quit" || name == ".exit") { quit = true; return true; }
  if (name == ".echo") { out.echo(rest); return true; }
  if (name == ".list") { list(); return true; }
  if (name == ".help") { out.echo(say(Say::Help)); return true; }
  if (name == ".tape") return showTape(rest);
  if (name == ".check") return checkPoints();
  if (name == ".cancel") return cancelDocument();
  if (name == ".log") {
    std::string text;
    if (!log.news(text)) {
      out.warning(say(Say::NoLog));
      return true;
    }
    out.log(log.file(), text);
    return true;
  }
  if (name == ".restart") {
    // The emulator's controls are function pointers that may be null, so each is tested before use
    // here and in .offline and .fault.
    if (!device.restart) return problem(say(Say::NoRestart));
    device.restart();
    out.echo(say(Say::Restarted));
    return true;
  }
  if (name == ".offline") {
    const std::string state = trimmed(rest);
    if (state != "on" && state != "off") return problem(say(Say::OfflineUsage));
    if (!device.offline) return problem(say(Say::NoRestart));
    device.offline(state == "on" ? 1 : 0);
    out.echo(say(state == "on" ? Say::WentOffline : Say::CameBack));
    return true;
  }
  if (name == ".fault") {
    if (!device.inject) return problem(say(Say::NoRestart));
    if (trimmed(rest).empty()) return problem(say(Say::FaultUsage));
    if (device.inject(trimmed(rest).c_str()) != 0) return problem(say(Say::FaultRefused, {trimmed(rest)}));
    out.echo(say(Say::FaultInjected, {trimmed(rest)}));
    return true;
  }
  if (name == ".journal") {
    if (!device.bound()) return problem(say(Say::NoJournal));
    out.journal(device.journal());
    // Cleared after it is shown, so the next .journal brings only newer entries.
    device.clearJournal();
    return true;
  }
  const std::vector<std::string> like =
      nearestNames(name, std::vector<std::string>(std::begin(kDotCommands), std::end(kDotCommands)));
  return problem(like.empty() ? say(Say::UnknownDotCommand, {name}) : say(Say::UnknownDotCommandLike, {name, listed(like)}));
}

bool Runner::line(const std::string& text, bool& quit) {
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  if (start >= text.size() || text[start] == '#') return true;
  if (text[start] == '.') {
    size_t end = start;
    while (end < text.size() && !blank(text[end])) ++end;
    // Drops just the one blank after the command name: ".echo  x" echoes " x". When the name ends
    // the line, substr() starts at the very end and gives empty text.
    std::string rest = text.substr(end < text.size() ? end + 1 : end);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
    return command(text.substr(start, end - start), rest, quit);
  }
  std::vector<std::string> words;
  std::string error;
  if (!splitWords(text, words, error)) return problem(error);
  // "call NAME ...", as on the command line, is the call NAME ....
  if (words.size() > 1 && words.front() == "call" && !session.find("call")) words.erase(words.begin());
  // There is at least one word here, since blank lines have returned above.
  const std::string method = words.front();
  words.erase(words.begin());
  return call(method, words);
}

// The source name and line number are set for where(), and the name is cleared at the end so that
// later messages do not point into this scenario.
void Runner::scenario(LineInput& in, const std::string& name) {
  source = name;
  lineNumber = 0;
  std::string text;
  while (in.next("", text)) {
    ++lineNumber;
    bool quit = false;
    const bool ok = line(text, quit);
    // Tested before ok, so .quit ends the scenario without the warning that it was stopped.
    if (quit) break;
    if (!ok && !keepGoing) {
      out.warning(say(Say::StoppedHere), where());
      break;
    }
  }
  source.clear();
}

void Runner::prompt(LineInput& in) {
  const std::string sign = russian() ? "ККТ> " : "zelvar> ";
  std::string text, last;
  while (in.next(sign, text)) {
    // A line run again from the history is not kept twice.
    if (!trimmed(text).empty() && text != last) in.remember(text);
    if (!trimmed(text).empty()) last = text;
    bool quit = false;
    // The result is not used: a failed line has been reported already, and the prompt goes on.
    line(text, quit);
    if (quit) break;
  }
  write(stdout, "\n");
}

}  // namespace zc
