/*
 * Presents what the console does in one of two forms behind the Output interface: wrapped text for
 * a person, or one JSON object per line for a script. The caller picks a form once and then
 * reports calls, problems, logs and check results without knowing which it has. Both forms write
 * their lines through put and read a value's tag before its content, since the tag says which
 * field holds it. The text form sends problems and warnings to stderr, while the JSON form keeps
 * them on stdout among the other objects.
 */
#include "output.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "arguments.h"
#include "system.h"
#include "texts.h"
#include "xml_layout.h"

namespace zc {

using namespace host_kit;

namespace {

// Widest line of the text form, in columns; indented blocks wrap at this less their indent, so 96
// behind four characters.
constexpr size_t kWidth = 100;

void put(const std::string& line) {
  write(stdout, line + "\n");
}

// The tag picks the field that holds the answer; a tag other than these two is shown as a whole
// number.
std::string valueText(const CallResult& r) {
  switch (r.tag) {
    case kBool: return r.boolean ? "true" : "false";
    case kEmpty: return say(Say::NoValue);
    default: return std::to_string(r.number);
  }
}

// JSON keeps the English words for scripts.
std::string englishAbout(const ParamGuide& g) {
  // The direction has a field of its own in JSON, so the five characters of the prefix go: "out:
  // total" becomes "total".
  const std::string a = g.about;
  return a.rfind("out: ", 0) == 0 ? a.substr(5) : a;
}

std::string codeText(const CallResult& r) {
  if (!r.codeSet) return say(Say::NoCodeSet);
  return say(Say::Code) + " " + std::to_string(r.code) + (r.message.empty() ? "" : ": " + r.message);
}

class Human : public Output {
 public:
  explicit Human(bool russian) : russian(russian) {}

  void call(const MethodInfo& m, const std::vector<Argument>& args, const CallResult& r,
            const std::string&) override {
    std::string shown;
    for (const auto& a : args) {
      // Outputs have nothing to show before the call; their values follow below, each under its
      // index.
      if (isOutput(a.kind)) continue;
      shown += (shown.empty() ? "" : ", ") + a.shown;
    }
    std::string head = "> " + (russian ? m.russian : m.english) + "(" + shown + ")";
    for (const auto& l : wrapText(head, kWidth)) put(l);
    // A refused call has no value worth showing, so the tag is read only when the call was
    // accepted.
    const std::string answer = "= " + (r.accepted ? valueText(r) : say(Say::Refused));
    put("  " + answer + "    " + codeText(r));
    for (const auto& o : r.outs) {
      if (m.english == "GetLastError") break;  // shown as the message already
      // The index counts from 0 and must be a position in m.guide, which supplies the label.
      const std::string label = "  [" + std::to_string(o.index) + "] " + aboutOf(m.guide[o.index]) + ":";
      if (o.tag == kEmpty) {
        continue;  // not written
      } else if (o.tag != kPwstr && o.tag != kPstr) {
        put(label + " " + (o.tag == kBool ? (o.number ? "true" : "false") : std::to_string(o.number)));
      } else if (looksLikeXml(o.text)) {
        put(label);
        for (const auto& l : layoutXml(o.text, kWidth - 4)) put("    " + l);
      } else {
        const auto lines = wrapText(o.text, kWidth - 4);
        // A text stays beside its label only if both and the space between them fit: with a label
        // of 30 columns, 69 still fit, while 70 make 101 and move to a line below.
        if (lines.size() == 1 && displayWidth(label) + 1 + displayWidth(o.text) <= kWidth) {
          put(label + " " + o.text);
        } else {
          put(label);
          for (const auto& l : lines) put("    " + l);
        }
      }
    }
    std::fflush(stdout);
  }

  void methods(const std::vector<MethodInfo>& list) override {
    for (const auto& m : list) {
      const std::string names = russian ? m.russian + " / " + m.english : m.english + " / " + m.russian;
      // One space fewer after a number of two digits keeps the names in one column.
      put(std::to_string(m.number) + (m.number < 10 ? "  " : " ") + names + "   (" +
          counted(m.params, Noun::Parameter) + ")");
      for (size_t i = 0; i < m.guide.size(); ++i) {
        const auto& g = m.guide[i];
        // Asked before isInput, so that an identifier is marked as optional and not as a plain
        // input.
        const Say how = g.kind == ParamKind::DeviceId ? Say::MayBeLeftOut
                        : isInput(g.kind)            ? Say::InWord
                        : isOutput(g.kind)           ? Say::OutWord
                                                     : Say::FilledIn;
        put("     " + std::to_string(i) + ": " + aboutOf(g) + "  [" + say(how) + "]");
      }
    }
  }

  void problem(const std::string& text, const std::string& where) override {
    // Empties stdout before writing to stderr, so that on a shared terminal the message comes
    // after the output that led to it.
    std::fflush(stdout);
    write(stderr, "zelvar_console: " + (where.empty() ? "" : where + ": ") + text + "\n");
    std::fflush(stderr);
  }
  void warning(const std::string& text, const std::string& where) override {
    problem(say(Say::Warning, {text}), where);
  }
  void failedAt(const std::string& text, const std::string& where) override { problem(text, where); }
  void echo(const std::string& text) override {
    for (const auto& l : wrapWords(text, kWidth)) put(l);
    std::fflush(stdout);
  }
  void tape(const std::string& text) override {
    put("-- " + say(Say::TapeTitle) + " --");
    if (text.empty()) put("  " + say(Say::NothingPrinted));
    if (!text.empty())
      for (const auto& l : wrapText(text, kWidth - 4)) put("  | " + l);
    std::fflush(stdout);
  }
  void journal(const std::string& jsonArray) override {
    put("-- " + say(Say::JournalTitle) + " --");
    nlohmann::json entries = nlohmann::json::parse(jsonArray, nullptr, false);
    // Text that does not parse gives a discarded value, which is no array either; it is then shown
    // raw, cut to one line.
    if (!entries.is_array()) { put("  " + shortened(jsonArray, kWidth - 2)); return; }
    for (const auto& e : entries) {
      const std::string name = e.value("export", std::string("?"));
      std::string request = e.contains("request") && e["request"].is_string() ? e["request"].get<std::string>() : "";
      const std::string result = e.contains("result") ? e["result"].dump() : "";
      // Whole, however long: a request is copied from here as it stands.
      put("  " + name + (request.empty() ? "" : " " + request) + " -> " + result);
    }
  }
  void log(const std::string& path, const std::string& text) override {
    put("-- " + say(Say::LogTitle) + " " + path + " --");
    for (const auto& l : wrapText(text, kWidth - 2))
      if (!l.empty()) put("  " + l);
    std::fflush(stdout);
  }
  void summary(int calls, int failed, int problems) override {
    put("-- " + counted(calls, Noun::Call) + ", " + counted(failed, Noun::Failed) +
        (problems ? ", " + counted(problems, Noun::InputProblem) : ""));
  }
  void verdict(const CheckPoint& point) override {
    // The verdict first, the reason continued under the text.
    const std::string head = "  " + say(point.pass ? Say::CheckPass : Say::CheckFail) + "  ";
    // The reason gets the width the verdict leaves: behind a head of 10 columns it wraps at 90,
    // and its further lines are indented by the same 10.
    const std::vector<std::string> lines = wrapWords(point.text, kWidth - displayWidth(head));
    for (size_t i = 0; i < lines.size(); ++i) put((i == 0 ? head : std::string(displayWidth(head), ' ')) + lines[i]);
    std::fflush(stdout);
  }
  void checkSummary(int passed, int total) override {
    put(say(Say::CheckSummary, {std::to_string(passed), std::to_string(total)}));
  }
  void checkCause(const std::string& text) override {
    const std::vector<std::string> lines = wrapWords(say(Say::CheckCause, {text}), kWidth);
    for (size_t i = 0; i < lines.size(); ++i) put((i == 0 ? "" : "   ") + lines[i]);
    std::fflush(stdout);
  }

 private:
  // Chooses only which of a method's names is shown or comes first; the other wording comes from
  // say and aboutOf, which are not given it.
  bool russian;
};

// Each event is told apart by its own key, such as "call", "error" or "tape", so a script can
// handle the lines one at a time.
class Json : public Output {
 public:
  void call(const MethodInfo& m, const std::vector<Argument>& args, const CallResult& r,
            const std::string& where) override {
    nlohmann::json j;
    j["call"] = m.english;
    j["russian"] = m.russian;
    j["number"] = m.number;
    nlohmann::json sent = nlohmann::json::array();
    for (const auto& a : args) {
      // One entry per argument, with null in an output's place, so that positions in the array
      // match those of the arguments. Identifiers and texts take the default branch.
      switch (a.kind) {
        case ParamKind::Number: sent.push_back(a.number); break;
        case ParamKind::Amount: sent.push_back(a.amount); break;
        case ParamKind::Unread: sent.push_back(false); break;
        case ParamKind::OutText:
        case ParamKind::OutNumber: sent.push_back(nullptr); break;
        default: sent.push_back(a.text);
      }
    }
    j["arguments"] = sent;
    j["accepted"] = r.accepted;
    // Written for a refused call too, so a reader has to look at "accepted" before relying on
    // "value".
    if (r.tag == kBool) j["value"] = r.boolean;
    else if (r.tag == kEmpty) j["value"] = nullptr;
    else j["value"] = r.number;
    nlohmann::json outs = nlohmann::json::object();
    // Keyed by the parameter's index as text, as outputs need not be adjacent: one at index 2
    // appears as "2". Null marks an output the add-in did not write.
    for (const auto& o : r.outs) {
      const std::string key = std::to_string(o.index);
      if (o.tag == kPwstr || o.tag == kPstr) outs[key] = o.text;
      else if (o.tag == kBool) outs[key] = o.number != 0;
      else if (o.tag == kEmpty) outs[key] = nullptr;
      else outs[key] = o.number;
    }
    j["out"] = outs;
    // A call that sets no code of its own has none to show.
    j["code"] = r.codeSet ? nlohmann::json(r.code) : nlohmann::json(nullptr);
    j["message"] = r.codeSet ? nlohmann::json(r.message) : nlohmann::json(nullptr);
    j["ok"] = r.ok();
    if (!where.empty()) j["at"] = where;
    emit(j);
  }
  void methods(const std::vector<MethodInfo>& list) override {
    for (const auto& m : list) {
      nlohmann::json params = nlohmann::json::array();
      for (const auto& g : m.guide) {
        const char* how = isInput(g.kind) ? "in" : isOutput(g.kind) ? "out" : "filled";
        params.push_back({{"about", englishAbout(g)}, {"direction", how}});
      }
      emit({{"method", m.english}, {"russian", m.russian}, {"number", m.number}, {"parameters", params}});
    }
  }
  void problem(const std::string& text, const std::string& where) override { emit(located("error", text, where)); }
  void warning(const std::string& text, const std::string& where) override {
    emit(located("warning", text, where));
  }
  // Nothing to add here: the call's own object already carries "ok", and "at" when its place is
  // known.
  void failedAt(const std::string&, const std::string&) override {}
  void echo(const std::string& text) override { emit({{"echo", text}}); }
  void tape(const std::string& text) override { emit({{"tape", text}}); }
  void journal(const std::string& jsonArray) override {
    nlohmann::json entries = nlohmann::json::parse(jsonArray, nullptr, false);
    // A journal that does not parse is passed on as a plain string, so its content still reaches
    // the script.
    emit({{"journal", entries.is_discarded() ? nlohmann::json(jsonArray) : entries}});
  }
  void log(const std::string& path, const std::string& text) override { emit({{"log", text}, {"path", path}}); }
  void summary(int calls, int failed, int problems) override {
    emit({{"summary", {{"calls", calls}, {"failed", failed}, {"problems", problems}}}});
  }
  void verdict(const CheckPoint& point) override {
    emit({{"check", point.id}, {"pass", point.pass}, {"text", point.text}});
  }
  void checkSummary(int passed, int total) override { emit({{"checked", {{"passed", passed}, {"points", total}}}}); }
  void checkCause(const std::string& text) override { emit({{"cause", text}}); }

 private:
  // A braced list of pairs that begin with a string becomes an object, here with the single member
  // named by key.
  static nlohmann::json located(const char* key, const std::string& text, const std::string& where) {
    nlohmann::json j{{key, text}};
    if (!where.empty()) j["at"] = where;
    return j;
  }
  static void emit(const nlohmann::json& j) {
    // An indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so
    // one line is always one object. Bytes that are not valid UTF-8 are replaced; by default dump
    // would throw on them.
    put(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Flushed after each object, so that a script reading through a pipe gets it at once and not
    // when the buffer fills.
    std::fflush(stdout);
  }
};

}  // namespace

std::unique_ptr<Output> humanOutput(bool russian) { return std::unique_ptr<Output>(new Human(russian)); }
std::unique_ptr<Output> jsonOutput() { return std::unique_ptr<Output>(new Json()); }

}  // namespace zc
