/*
 * Turns typed words into the argument list that AddinSession::call takes. buildArguments matches
 * the words to the input parameters of the method's guide, and fillOne converts each by its kind,
 * reading a document or inserting the device id where asked. Output and unread parameters get
 * entries too, so the list lines up with the method's parameters. Failures return false with a
 * message in the console's language.
 */
#include "arguments.h"

#include <charconv>
#include <cstdint>

#include "host_kit/utf.h"
#include "system.h"
#include "texts.h"

namespace zc {

using namespace host_kit;

namespace {

bool isAbsolute(const std::string& path) {
  // A drive letter counts as absolute even without a slash after it, as in "C:a.xml".
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

bool readDocument(const std::string& name, const ArgumentContext& c, std::string& text, std::string& error) {
  // Joined without a separator, so baseFolder has to end with one.
  const std::string path = isAbsolute(name) || c.baseFolder.empty() ? name : c.baseFolder + name;
  if (!readFile(path, text)) {
    error = say(Say::CannotReadFile, {path});
    return false;
  }
  // A UTF-8 byte order mark is dropped, so the document starts with its first real character.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (!isUtf8(text)) {
    error = say(Say::FileNotUtf8, {path});
    return false;
  }
  return true;
}

bool parseWhole(const std::string& word, int32_t& out) {
  int64_t v = 0;
  const char* end = word.data() + word.size();
  // from_chars takes no leading '+', so it is stepped over; a lone "+" is left in place and fails.
  // Parsing in 64 bits lets 2147483648 be read and then refused by the range test, and "12a" fails
  // because the end is not reached.
  auto r = std::from_chars(word.data() + (word.size() > 1 && word[0] == '+' ? 1 : 0), end, v);
  if (r.ec != std::errc() || r.ptr != end || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool parseAmount(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto r = std::from_chars(word.data() + (word.size() > 1 && word[0] == '+' ? 1 : 0), end, out);
  // from_chars also accepts "nan" and "inf": NaN differs from itself, and infinity minus infinity
  // is not 0, so both are refused.
  return r.ec == std::errc() && r.ptr == end && out == out && out - out == 0;  // finite
}

std::string describeInputs(const MethodInfo& m) {
  std::string out;
  for (const auto& g : m.guide) {
    if (!isInput(g.kind)) continue;
    out += (out.empty() ? "" : ", ") + aboutOf(g);
  }
  return out;
}

bool fillOne(const ParamGuide& g, size_t position, const std::string& word, const ArgumentContext& c, Argument& a,
             std::string& error) {
  a.kind = g.kind;
  a.text = word;
  a.shown = word.empty() ? "\"\"" : shortened(word, 40);
  const std::string which = say(Say::ArgumentWhich, {std::to_string(position), aboutOf(g)});
  if (word == "$id") {
    if (c.deviceId.empty()) {
      error = say(Say::NoDeviceYet, {which});
      return false;
    }
    a.text = a.shown = c.deviceId;
    // For a number or amount "$id" goes on to the switch, where the word itself is parsed and
    // refused.
    if (g.kind == ParamKind::DeviceId || g.kind == ParamKind::Text) return true;
  }
  switch (g.kind) {
    case ParamKind::DeviceId:
    case ParamKind::Text:
      // A doubled sign escapes the file syntax: "@@5" sends the text "@5". A lone "@" is sent as
      // it is.
      if (word.rfind("@@", 0) == 0) {
        a.text = word.substr(1);
        a.shown = shortened(a.text, 40);
      } else if (word.size() > 1 && word[0] == '@') {
        if (!readDocument(word.substr(1), c, a.text, error)) return false;
        // Shows the file name as typed rather than the document's content.
        a.shown = word;
      }
      return true;
    case ParamKind::Number:
      if (parseWhole(word, a.number)) return true;
      error = say(Say::NotWhole, {which, word});
      return false;
    case ParamKind::Amount:
      if (parseAmount(word, a.amount)) return true;
      error = say(Say::NotAmount, {which, word});
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string shortened(const std::string& text, size_t width) {
  std::string flat;
  for (char ch : text) flat += (ch == '\n' || ch == '\r' || ch == '\t') ? ' ' : ch;
  // Count characters, not bytes, and never cut inside one.
  size_t chars = 0, cut = std::string::npos;
  for (size_t i = 0; i < flat.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
    if ((static_cast<unsigned char>(flat[i]) & 0xC0) == 0x80) continue;
    // Leaves room for the dots: at width 40, a text of 41 characters keeps 37 and gets "...",
    // while one of 40 stays whole.
    if (chars == width - 3) cut = i;
    ++chars;
  }
  if (chars <= width || cut == std::string::npos) return flat;
  return flat.substr(0, cut) + "...";
}

std::string aboutOf(const ParamGuide& g) {
  const std::string a = russian() ? g.aboutRu : g.about;
  return a.rfind("out: ", 0) == 0 ? a.substr(5) : a;
}

bool buildArguments(const MethodInfo& m, const std::string& typed, const std::vector<std::string>& words,
                    const ArgumentContext& c, std::vector<Argument>& out, std::string& error) {
  size_t inputs = 0;
  for (const auto& g : m.guide) inputs += isInput(g.kind) ? 1 : 0;
  const bool idFirst = !m.guide.empty() && m.guide[0].kind == ParamKind::DeviceId;
  std::vector<std::string> given = words;
  // One word short, the open device is assumed: with two inputs, {"a.xml"} becomes {"$id",
  // "a.xml"}. It needs the device id as first parameter, or the words would shift.
  if (given.size() + 1 == inputs && idFirst) given.insert(given.begin(), "$id");
  if (given.size() != inputs) {
    error = say(Say::WrongCount, {typed, counted(static_cast<long>(inputs), Noun::Argument),
                                  inputs ? " (" + describeInputs(m) + ")" : std::string(),
                                  say(Say::GivenCount, {std::to_string(words.size())}), usageOf(m, typed)});
    return false;
  }
  out.clear();
  // Counts inputs only, so it can lag behind the guide's index. Messages use next + 1, which
  // includes an inserted "$id".
  size_t next = 0;
  for (const auto& g : m.guide) {
    Argument a;
    a.kind = g.kind;
    if (isInput(g.kind)) {
      // Leaves out partly filled, so callers may use it only after a true result.
      if (!fillOne(g, next + 1, given[next], c, a, error)) return false;
      ++next;
    } else if (g.kind == ParamKind::Unread) {
      a.shown = "false";
    }
    out.push_back(a);
  }
  return true;
}

std::string usageOf(const MethodInfo& m, const std::string& name) {
  std::string out = name;
  for (const auto& g : m.guide) {
    // Square brackets mark what may be left out, angle brackets what must be typed.
    if (g.kind == ParamKind::DeviceId) out += " [" + say(Say::DeviceIdWord) + "]";
    else if (isInput(g.kind)) out += " <" + aboutOf(g) + ">";
  }
  return out;
}

}  // namespace zc
