#include "output.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "arguments.h"
#include "xml_layout.h"

namespace zc {

namespace {

constexpr size_t kWidth = 100;

void put(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// The console's own words, in the language chosen for the add-in.
struct Words {
  const char* code;
  const char* refused;
  const char* none;
  const char* tape;
  const char* noTape;
  const char* journal;
  const char* log;
  const char* calls;
  const char* failed;
  const char* problems;
};
const Words kEnglish{"code",
                     "refused (CallAsFunc answered false)",
                     "no value",
                     "the tape the register printed",
                     "(nothing printed)",
                     "the requests the device library received",
                     "the add-in's log:",
                     "calls",
                     "failed",
                     "input problems"};
const Words kRussian{"код",
                     "вызов отклонён (CallAsFunc ответил false)",
                     "нет значения",
                     "лента, напечатанная ККТ",
                     "(ничего не напечатано)",
                     "запросы, полученные библиотекой устройства",
                     "журнал компоненты:",
                     "вызовов",
                     "неуспешно",
                     "ошибок ввода"};

std::string valueText(const CallResult& r, const Words& w) {
  switch (r.tag) {
    case kBool: return r.boolean ? "true" : "false";
    case kEmpty: return w.none;
    default: return std::to_string(r.number);
  }
}

std::string aboutOut(const ParamGuide& g, bool russian = false) {
  std::string a = russian ? g.aboutRu : g.about;
  return a.rfind("out: ", 0) == 0 ? a.substr(5) : a;
}

class Human : public Output {
 public:
  explicit Human(bool russian) : russian(russian), w(russian ? kRussian : kEnglish) {}

  void call(const MethodInfo& m, const std::vector<Argument>& args, const CallResult& r) override {
    std::string shown;
    for (const auto& a : args) {
      if (isOutput(a.kind)) continue;
      shown += (shown.empty() ? "" : ", ") + a.shown;
    }
    std::string head = "> " + (russian ? m.russian : m.english) + "(" + shown + ")";
    for (const auto& l : wrapText(head, kWidth)) put(l);
    const std::string answer = r.accepted ? "= " + valueText(r, w) : std::string("= ") + w.refused;
    put("  " + answer + "    " + w.code + " " + std::to_string(r.code) + (r.message.empty() ? "" : ": " + r.message));
    for (const auto& o : r.outs) {
      if (m.english == "GetLastError") break;  // shown as the message already
      const std::string label = "  [" + std::to_string(o.index) + "] " + aboutOut(m.guide[o.index], russian) + ":";
      if (o.tag == kEmpty) {
        continue;  // not written
      } else if (o.tag != kPwstr && o.tag != kPstr) {
        put(label + " " + (o.tag == kBool ? (o.number ? "true" : "false") : std::to_string(o.number)));
      } else if (looksLikeXml(o.text)) {
        put(label);
        for (const auto& l : layoutXml(o.text, kWidth - 4)) put("    " + l);
      } else {
        const auto lines = wrapText(o.text, kWidth - 4);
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
      const std::string n = std::to_string(m.params);
      const std::string count = russian ? "параметров: " + n : n + (m.params == 1 ? " parameter" : " parameters");
      put(std::to_string(m.number) + (m.number < 10 ? "  " : " ") + names + "   (" + count + ")");
      for (size_t i = 0; i < m.guide.size(); ++i) {
        const auto& g = m.guide[i];
        const char* how = g.kind == ParamKind::DeviceId ? (russian ? "вход, можно опустить" : "in, may be left out")
                          : isInput(g.kind)            ? (russian ? "вход" : "in")
                          : isOutput(g.kind)           ? (russian ? "выход" : "out")
                                                       : (russian ? "заполняет консоль" : "filled in");
        put("     " + std::to_string(i) + ": " + aboutOut(g, russian) + "  [" + how + "]");
      }
    }
  }

  void problem(const std::string& text) override { std::fflush(stdout); std::fprintf(stderr, "zelvar_console: %s\n", text.c_str()); }
  void warning(const std::string& text) override { problem("warning: " + text); }
  void echo(const std::string& text) override {
    for (const auto& l : wrapText(text, kWidth)) put(l);
    std::fflush(stdout);
  }
  void tape(const std::string& text) override {
    put(std::string("-- ") + w.tape + " --");
    if (text.empty()) put(std::string("  ") + w.noTape);
    if (!text.empty())
      for (const auto& l : wrapText(text, kWidth - 4)) put("  | " + l);
    std::fflush(stdout);
  }
  void journal(const std::string& jsonArray) override {
    put(std::string("-- ") + w.journal + " --");
    nlohmann::json entries = nlohmann::json::parse(jsonArray, nullptr, false);
    if (!entries.is_array()) { put("  " + shortened(jsonArray, kWidth - 2)); return; }
    for (const auto& e : entries) {
      const std::string name = e.value("export", std::string("?"));
      std::string request = e.contains("request") && e["request"].is_string() ? e["request"].get<std::string>() : "";
      const std::string result = e.contains("result") ? e["result"].dump() : "";
      std::string line = "  " + name + (request.empty() ? "" : " " + request) + " -> " + result;
      for (const auto& l : wrapText(line, kWidth)) put(l);
    }
  }
  void log(const std::string& path, const std::string& text) override {
    put(std::string("-- ") + w.log + " " + path + " --");
    for (const auto& l : wrapText(text, kWidth - 2))
      if (!l.empty()) put("  " + l);
    std::fflush(stdout);
  }
  void summary(int calls, int failed, int problems) override {
    put(std::string("-- ") + std::to_string(calls) + " " + w.calls + ", " + std::to_string(failed) + " " + w.failed +
        (problems ? ", " + std::to_string(problems) + " " + w.problems : ""));
  }

 private:
  bool russian;
  const Words& w;
};

class Json : public Output {
 public:
  void call(const MethodInfo& m, const std::vector<Argument>& args, const CallResult& r) override {
    nlohmann::json j;
    j["call"] = m.english;
    j["russian"] = m.russian;
    j["number"] = m.number;
    nlohmann::json sent = nlohmann::json::array();
    for (const auto& a : args) {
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
    if (r.tag == kBool) j["value"] = r.boolean;
    else if (r.tag == kEmpty) j["value"] = nullptr;
    else j["value"] = r.number;
    nlohmann::json outs = nlohmann::json::object();
    for (const auto& o : r.outs) {
      const std::string key = std::to_string(o.index);
      if (o.tag == kPwstr || o.tag == kPstr) outs[key] = o.text;
      else if (o.tag == kBool) outs[key] = o.number != 0;
      else if (o.tag == kEmpty) outs[key] = nullptr;
      else outs[key] = o.number;
    }
    j["out"] = outs;
    j["code"] = r.code;
    j["message"] = r.message;
    j["ok"] = r.ok();
    emit(j);
  }
  void methods(const std::vector<MethodInfo>& list) override {
    for (const auto& m : list) {
      nlohmann::json params = nlohmann::json::array();
      for (const auto& g : m.guide) {
        const char* how = isInput(g.kind) ? "in" : isOutput(g.kind) ? "out" : "filled";
        params.push_back({{"about", aboutOut(g)}, {"direction", how}});
      }
      emit({{"method", m.english}, {"russian", m.russian}, {"number", m.number}, {"parameters", params}});
    }
  }
  void problem(const std::string& text) override { emit({{"error", text}}); }
  void warning(const std::string& text) override { emit({{"warning", text}}); }
  void echo(const std::string& text) override { emit({{"echo", text}}); }
  void tape(const std::string& text) override { emit({{"tape", text}}); }
  void journal(const std::string& jsonArray) override {
    nlohmann::json entries = nlohmann::json::parse(jsonArray, nullptr, false);
    emit({{"journal", entries.is_discarded() ? nlohmann::json(jsonArray) : entries}});
  }
  void log(const std::string& path, const std::string& text) override { emit({{"log", text}, {"path", path}}); }
  void summary(int calls, int failed, int problems) override {
    emit({{"summary", {{"calls", calls}, {"failed", failed}, {"problems", problems}}}});
  }

 private:
  static void emit(const nlohmann::json& j) {
    put(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    std::fflush(stdout);
  }
};

}  // namespace

std::unique_ptr<Output> humanOutput(bool russian) { return std::unique_ptr<Output>(new Human(russian)); }
std::unique_ptr<Output> jsonOutput() { return std::unique_ptr<Output>(new Json()); }

}  // namespace zc
