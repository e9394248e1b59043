#include "zlog/personal_data.h"

#include <algorithm>
#include <cstring>

namespace zlog {
namespace {

using Mask = std::string (*)(const std::string&);

// jsonMember also covers a message that is itself "name = value".
enum class Form { xmlAttribute, jsonMember };

struct PersonalField {
  const char* name;
  Form form;
  Mask mask;
};

// Each name here must contain "Customer" or "client_": mayHoldPersonalData looks for these two
// alone, and a text without them is never searched for the rows.
constexpr PersonalField kFields[] = {
    {"CustomerEmail", Form::xmlAttribute, maskedEmail},
    {"CustomerPhone", Form::xmlAttribute, maskedDigits},
    {"CustomerInfo", Form::xmlAttribute, maskedName},
    {"CustomerINN", Form::xmlAttribute, maskedDigits},
    {"client_contact", Form::jsonMember, maskedContact},
    {"client_name", Form::jsonMember, maskedName},
    {"client_inn", Form::jsonMember, maskedDigits},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == ':' || c == '.';
}
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names are matched without regard to case: the text in ASCII lower case,
// byte for byte as long as the text.
std::string loweredText(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = lowered(c);
  return out;
}

// Length of the UTF-8 character starting at `at` (1 for a stray byte).
std::size_t characterLength(const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // The lead byte tells the length: 0xD0, which starts many Cyrillic letters, gives 2. A character
  // cut off by the end of the text counts as one byte, so that callers stay within it.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (at + length > text.size()) length = 1;
  return length;
}

// A blank at `at`, real or as a text made one line writes it ("\n", "\r",
// "\t", "\x09", "\x0A", "\x0D", "\x20"): its length, or 0.
std::size_t blankAt(const std::string& text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (isBlank(text[at])) return 1;
  if (text[at] != '\\' || at + 1 >= text.size()) return 0;
  const char next = lowered(text[at + 1]);
  if (next == 'n' || next == 'r' || next == 't') return 2;
  if (next == 'x' && at + 3 < text.size()) {
    const std::string hex = loweredText(text.substr(at + 2, 2));
    if (hex == "09" || hex == "0a" || hex == "0d" || hex == "20") return 4;
  }
  return 0;
}

std::size_t skipBlanks(const std::string& text, std::size_t at) {
  for (std::size_t length; (length = blankAt(text, at)) > 0;) at += length;
  return at;
}

// The end of a JSON string whose text starts at `start`: its first quote that
// no backslash escapes.
std::size_t jsonStringEnd(const std::string& text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  return end > text.size() ? text.size() : end;
}

// The value after `name` at `at` in its form: where it starts and ends
// (without its quotes); false when no value follows.
bool findValue(const std::string& text, std::size_t at, const PersonalField& field, std::size_t& start,
               std::size_t& end) {
  const std::size_t nameLength = std::strlen(field.name);
  std::size_t next = at + nameLength;
  if (field.form == Form::xmlAttribute) {
    // A whole attribute name: not the tail or head of another.
    if (at > 0 && isNameChar(text[at - 1])) return false;
    next = skipBlanks(text, next);
    if (next >= text.size() || text[next] != '=') return false;
    next = skipBlanks(text, next + 1);
    if (next >= text.size() || (text[next] != '"' && text[next] != '\'')) return false;
    const char quote = text[next];
    start = next + 1;
    end = text.find(quote, start);
    if (end == std::string::npos) end = text.size();
    return true;
  }
  const bool quoted = at > 0 && text[at - 1] == '"' && next < text.size() && text[next] == '"';
  if (quoted) {
    next = skipBlanks(text, next + 1);
    if (next >= text.size() || text[next] != ':') return false;
    next = skipBlanks(text, next + 1);
    if (next >= text.size()) return false;
    if (text[next] == '"') {
      start = next + 1;
      end = jsonStringEnd(text, start);
      return true;
    }
    // A number: an INN or a phone sent as one.
    start = next;
    for (end = start; end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '+'); ++end) {
    }
    return end > start;
  }
  // A member as an answer's record logs it: "client_name = value".
  if (at != 0) return false;
  next = skipBlanks(text, next);
  if (next >= text.size() || text[next] != '=') return false;
  start = skipBlanks(text, next + 1);
  end = text.size();
  return start < end;
}

std::string digitsOf(const std::string& value) {
  std::string digits;
  for (char c : value)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

}  // namespace

std::string maskedEmail(const std::string& value) {
  if (value.empty()) return value;
  const std::size_t at = value.rfind('@');
  std::string out = value.substr(0, characterLength(value, 0)) + "***";
  // An '@' in first place is not followed up, as the whole value would come back: "@ab" gives
  // "@***".
  if (at != std::string::npos && at > 0) out += value.substr(at);
  return out;
}

std::string maskedDigits(const std::string& value) {
  if (value.empty()) return value;
  const std::string digits = digitsOf(value);
  // Separators do not count: "12-34-567" gives "***4567". With fewer than four digits none is
  // shown.
  return digits.size() >= 4 ? "***" + digits.substr(digits.size() - 4) : "***";
}

std::string maskedName(const std::string& value) {
  // Blanks of any number between words become one space, and a word that is already an initial
  // stays: "Ivan  Petrov" gives "I. P.", and so does "I. P." itself.
  std::string out;
  for (std::size_t at = 0; at < value.size();) {
    if (isBlank(value[at])) {
      ++at;
      continue;
    }
    // A quote or a JSON escape before a word is not its initial.
    std::size_t initial = at;
    while (initial < value.size() && (value[initial] == '\\' || value[initial] == '"')) ++initial;
    if (!out.empty()) out += ' ';
    if (initial < value.size() && !isBlank(value[initial])) {
      out += value.substr(initial, characterLength(value, initial));
      out += '.';
    }
    while (at < value.size() && !isBlank(value[at])) ++at;
  }
  return out;
}

std::string maskedContact(const std::string& value) {
  return value.find('@') != std::string::npos ? maskedEmail(value) : maskedDigits(value);
}

bool mayHoldPersonalData(const std::string& text) {
  const auto holds = [&text](const std::string& word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return lowered(a) == b; }) != text.end();
  };
  return holds("customer") || holds("client_");
}

std::string maskPersonalData(const std::string& text) {
  if (!mayHoldPersonalData(text)) return text;
  std::string out = text;
  for (const PersonalField& field : kFields) {
    const std::string name = loweredText(field.name);
    std::string lower = loweredText(out);
    for (std::size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
      std::size_t start = 0, end = 0;
      if (!findValue(out, at, field, start, end)) continue;
      const std::string masked = field.mask(out.substr(start, end - start));
      out.replace(start, end - start, masked);
      lower.replace(start, end - start, loweredText(masked));
      at = start + masked.size() - (masked.empty() ? 0 : 1);
    }
  }
  return out;
}

}  // namespace zlog
