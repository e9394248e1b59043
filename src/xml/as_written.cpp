/*
 * Rewrites XML text byte by byte. feed hands each byte to step, which copies, replaces or drops it
 * according to the current state. A '&' or '<' cannot be judged alone, so step puts it in `held`,
 * and holdReference or holdMarkup gathers bytes until its meaning is settled. The state, the open
 * quote, the bracket count and `held` outlast a call, so pieces may be cut anywhere but must come
 * in order, with one object per document.
 */
#include "xml/as_written.h"

#include <cstring>

namespace xml {

namespace {

constexpr std::size_t kLongestReference = 64;  // past it, "&..." is text

bool isNameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '#' || c == '_' || c == '-' || c == '.' || c == ':';
}

// An empty tail fails: "&#x;" gives the name "#x", where `from` is 2 and so is the size, and it is
// no reference.
bool allOf(const std::string& s, std::size_t from, bool (*is)(char)) {
  if (from >= s.size()) return false;
  for (std::size_t i = from; i < s.size(); ++i)
    if (!is(s[i])) return false;
  return true;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The name between '&' and ';' of a reference both readers resolve.
bool resolved(const std::string& name) {
  for (const char* known : {"amp", "lt", "gt", "quot", "apos"})
    if (name == known) return true;
  // Only a small 'x' marks hexadecimal: "&#X41;" goes to the digit test, fails at 'X' and comes
  // out as "&amp;#X41;".
  if (name.size() > 1 && name[0] == '#') return name[1] == 'x' ? allOf(name, 2, isHex) : allOf(name, 1, isDigit);
  return false;
}

constexpr char kCdata[] = "<![CDATA[";

}  // namespace

void AsWritten::feed(const char* data, std::size_t size, bool last, std::string& out) {
  for (std::size_t i = 0; i < size; ++i) step(data[i], out);
  if (!last || held.empty()) return;
  if (held[0] == '&') {
    endReference(out);
  } else {
    out += held;  // markup cut by the end: the parser says what is wrong
    held.clear();
  }
}

// "&name" that no ';' ends as a reference both readers take: the '&' is text.
void AsWritten::endReference(std::string& out) {
  out += "&amp;";
  // Copies from index 1, since "&amp;" already stands for the held '&'.
  out.append(held, 1, std::string::npos);
  held.clear();
}

bool AsWritten::holdReference(char c, std::string& out) {
  if (c == ';') {
    const std::string name = held.substr(1);
    if (resolved(name)) {
      out += held;
      out += ';';
      held.clear();
    } else {
      endReference(out);
      out += ';';
    }
    return true;
  }
  // `held` counts the '&' too, so at most 63 name characters fit; a 64th makes the whole run text.
  if (isNameChar(c) && held.size() < kLongestReference) {
    held += c;
    return true;
  }
  // In "&D<" the '<' is not part of the name: false lets step go on and read it as the start of
  // markup.
  endReference(out);
  return false;
}

bool AsWritten::holdMarkup(char c, std::string& out) {
  held += c;
  if (held.size() == 2) {
    switch (c) {
      case '!': return true;
      case '?': state = State::pi; break;
      case '/': state = State::endTag; break;
      default: state = State::startTag; break;
    }
    out += held;
    held.clear();
    // Forgets the opening characters, so that the '?' of "<?>" is not taken for half of the
    // closing "?>".
    last2[0] = last2[1] = 0;
    return true;
  }
  // "<!": a comment, CDATA, or a declaration (left out).
  if (held == "<!--") {
    state = State::comment;
  } else if (held[2] == '[') {
    // Compares only as many characters as have come, so "<![CD" still waits while "<![x" is
    // settled at once.
    if (std::strncmp(held.c_str(), kCdata, held.size()) == 0) {
      if (held.size() < sizeof kCdata - 1) return true;
      state = State::cdata;
    } else {
      state = State::content;  // no markup the parser takes: it says so
    }
  } else if (held.size() == 3 && c == '-') {
    return true;
  } else {
    state = State::declaration;
    quote = 0;
    brackets = 0;
    held.clear();
    if (c == '>') state = State::content;  // "<!>": nothing declared
    return true;
  }
  out += held;
  held.clear();
  // As above: the dashes of "<!--" must not close the comment in "<!-->".
  last2[0] = last2[1] = 0;
  return true;
}

void AsWritten::step(char c, std::string& out) {
  if (!held.empty()) {
    if (held[0] == '<') {
      holdMarkup(c, out);
      return;
    }
    if (holdReference(c, out)) return;
  }
  const char before = last2[1];
  const char twoBefore = last2[0];
  last2[0] = last2[1];
  last2[1] = c;
  switch (state) {
    case State::content:
      if (c == '&' || c == '<') {
        held = c;
        return;
      }
      break;
    case State::startTag:
      if (c == '"' || c == '\'') {
        quote = c;
        state = State::value;
        afterCr = false;
      } else if (c == '>') {
        state = State::content;
      }
      break;
    // Written as character references, tabs and line ends escape the parser's attribute
    // normalisation, which would make them spaces. "\r\n" gives one "&#10;", "\r\r\n" two.
    case State::value: {
      const bool cr = afterCr;
      afterCr = false;
      if (c == quote) {
        state = State::startTag;
      } else if (c == '&') {
        held = c;
        return;
      } else if (c == '\t') {
        out += "&#9;";
        return;
      } else if (c == '\n') {
        if (!cr) out += "&#10;";  // after a carriage return: the same line end
        return;
      } else if (c == '\r') {
        afterCr = true;
        out += "&#10;";
        return;
      }
      break;
    }
    case State::endTag:
      if (c == '>') state = State::content;
      break;
    case State::comment:
      if (c == '>' && before == '-' && twoBefore == '-') state = State::content;
      break;
    // No '&' is looked at in CDATA, comments or processing instructions, where it is already plain
    // text.
    case State::cdata:
      if (c == '>' && before == ']' && twoBefore == ']') state = State::content;
      break;
    case State::pi:
      if (c == '>' && before == '?') state = State::content;
      break;
    case State::declaration:
      // In <!DOCTYPE a [<!ENTITY b "]>">]> the quoted "]>" is skipped, the next '>' falls inside
      // the bracket, and only the last one ends the declaration.
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        // Below zero the count would miss the test for 0 at the closing '>', and the text after it
        // would be dropped as well.
        if (brackets > 0) --brackets;
      } else if (c == '>' && brackets == 0) {
        state = State::content;
      }
      return;  // left out
  }
  out += c;
}

}  // namespace xml
