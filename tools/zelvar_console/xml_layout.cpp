/*
 * Breaks XML into indented terminal lines in a single forward pass, without building a tree.
 * layoutXml walks the text with one index and a depth counter: readTag splits each tag into
 * pieces, and emitTag packs those pieces into lines, cutting long attributes with cutAttribute.
 * When a tag, comment or CDATA section cannot be read to its end, the lines made so far are
 * dropped and the whole text goes through wrapText instead. Widths are counted in UTF-8 characters
 * while positions are byte offsets, so cuts must fall on the first byte of a character. No state
 * is kept between calls.
 */
#include "xml_layout.h"

namespace zc {

namespace {

// The pieces are raw source text, quotes and entities included, so they can be printed back
// unchanged. For an element holding only text, layoutXml also puts that text and the closing tag
// into close.
struct Tag {
  std::string open;  // "<?xml", "<Name", "</Name"
  std::vector<std::string> attributes;  // name="value"
  std::string close;  // "?>", ">", "/>"
};

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the tag that starts at text[i] == '<'; false when it is not well formed.
bool readTag(const std::string& text, size_t& i, Tag& tag) {
  size_t j = text.compare(i, 2, "</") == 0 ? i + 2 : i + 1;
  // A question mark ends the name only after the first position, so "<?xml" keeps its own while
  // "?>" is left for the close.
  while (j < text.size() && !space(text[j]) && text[j] != '>' && text[j] != '/' &&
         !(text[j] == '?' && j > i + 1))
    ++j;
  tag.open = text.substr(i, j - i);
  while (j < text.size()) {
    while (j < text.size() && space(text[j])) ++j;
    if (j >= text.size()) return false;
    // The index moves only on success; after a failure the caller's i still points at the '<'.
    if (text[j] == '>') { tag.close = ">"; i = j + 1; return true; }
    if (text.compare(j, 2, "/>") == 0) { tag.close = "/>"; i = j + 2; return true; }
    if (text.compare(j, 2, "?>") == 0) { tag.close = "?>"; i = j + 2; return true; }
    const size_t start = j;
    while (j < text.size() && text[j] != '=' && !space(text[j]) && text[j] != '>') ++j;
    const std::string name = text.substr(start, j - start);
    while (j < text.size() && space(text[j])) ++j;
    if (j >= text.size() || text[j] != '=' || name.empty()) return false;
    ++j;
    while (j < text.size() && space(text[j])) ++j;
    if (j >= text.size() || (text[j] != '"' && text[j] != '\'')) return false;
    // The value ends at the same kind of quote that opened it, so a '>' or the other quote inside
    // it does not end the tag.
    const size_t end = text.find(text[j], j + 1);
    if (end == std::string::npos) return false;
    tag.attributes.push_back(name + "=" + text.substr(j, end + 1 - j));
    j = end + 1;
  }
  return false;
}

// An attribute cut into pieces of at most width characters, after a blank,
// slash, comma or hyphen when one falls in the last third of a piece.
std::vector<std::string> cutAttribute(std::string rest, size_t width) {
  // The width must be above zero, or no piece would ever be taken off; emitTag passes at least 10.
  std::vector<std::string> out;
  while (displayWidth(rest) > width) {
    size_t chars = 0, i = 0, lastBreak = std::string::npos;
    for (; i < rest.size(); ++i) {
      if ((static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) continue;
      if (chars == width) break;
      ++chars;
      // With width 30 a break counts from the 21st character on, so pieces do not become too
      // short. The separator stays at the end of its piece, and joining the pieces gives the
      // attribute back.
      if (chars > width * 2 / 3 && std::string(" /\\,;-").find(rest[i]) != std::string::npos) lastBreak = i + 1;
    }
    const size_t cut = lastBreak != std::string::npos ? lastBreak : i;
    out.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
  }
  out.push_back(rest);
  return out;
}

void emitTag(const Tag& tag, const std::string& indent, size_t width, std::vector<std::string>& lines) {
  std::string line = indent + tag.open;
  // Continued lines start under the first attribute: "<Item" at indent 2 gives 8 columns. A name
  // that would use over half the width falls back to the indent plus 4.
  size_t hangWidth = displayWidth(line) + 1;
  if (hangWidth > width / 2) hangWidth = displayWidth(indent) + 4;
  const std::string hang(hangWidth, ' ');
  bool first = true;
  for (const auto& a : tag.attributes) {
    // The 1 is the blank before the attribute and the 2 leaves room for "/>". At width 40, a line
    // of 30 takes an attribute of 7 but not of 8. The first attribute stays beside the name
    // however long it is.
    if (!first && displayWidth(line) + 1 + displayWidth(a) + 2 > width) {
      lines.push_back(line);
      line = hang;
    } else {
      line += " ";
    }
    first = false;
    // A value longer than a line goes on over the next ones.
    const auto pieces = cutAttribute(a, width > displayWidth(line) + 10 ? width - displayWidth(line) : 10);
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (k) {
        lines.push_back(line);
        line = hang;
      }
      line += pieces[k];
    }
  }
  lines.push_back(line + tag.close);
}

}  // namespace

size_t displayWidth(const std::string& text) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them counts each character once,
  // at its first byte.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string attributeOf(const std::string& xml, const std::string& name) {
  // The leading blank keeps a search for Name from matching inside FullName. Only double-quoted
  // values with nothing around the '=' are found, in whichever tag comes first.
  const std::string key = " " + name + "=\"";
  const size_t at = xml.find(key);
  if (at == std::string::npos) return std::string();
  const size_t start = at + key.size();
  const size_t end = xml.find('"', start);
  if (end == std::string::npos) return std::string();
  static const struct { const char* entity; char c; } kEntities[] = {
      {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  std::string out;
  for (size_t i = start; i < end;) {
    bool replaced = false;
    for (const auto& e : kEntities) {
      const size_t n = std::char_traits<char>::length(e.entity);
      // Each entity is resolved once and the result is not read again, so "&amp;lt;" becomes
      // "&lt;" and not '<'. Other references are copied as they are.
      if (xml.compare(i, n, e.entity) == 0) {
        out += e.c;
        i += n;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += xml[i++];
  }
  return out;
}

bool looksLikeXml(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && space(text[i])) ++i;
  return i < text.size() && text[i] == '<';
}

std::vector<std::string> wrapText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') { lines.push_back(line); line.clear(); chars = 0; continue; }
    if (c == '\r') continue;
    if ((c & 0xC0) != 0x80) {
      // The line is closed when the next character begins, not when the width is reached, so all
      // bytes of the last character stay together.
      if (chars == width) { lines.push_back(line); line.clear(); chars = 0; }
      ++chars;
    }
    line += static_cast<char>(c);
  }
  // Empty text still gives one empty line, while a final newline adds none.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> wrapWords(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  // With an unlimited width, wrapText only splits at newlines and drops carriage returns.
  for (std::string rest : wrapText(text, std::string::npos)) {
    const size_t first = rest.find_first_not_of(' ');
    // Continued under the indentation while it leaves room for words.
    const std::string indent(first != std::string::npos && first * 2 < width ? first : 0, ' ');
    while (displayWidth(rest) > width) {
      // The byte after the first width characters, and the last blank before it.
      size_t limit = 0;
      for (size_t chars = 0; limit < rest.size(); ++limit)
        if ((static_cast<unsigned char>(rest[limit]) & 0xC0) != 0x80 && chars++ == width) break;
      // The search includes the byte at limit, so a word ending exactly at the width stays whole:
      // "  alpha beta gamma" at width 12 gives "  alpha beta" and "  gamma". A blank within the
      // indentation is not accepted, since cutting there would make no progress.
      const size_t blank = rest.rfind(' ', limit);
      const size_t cut = blank != std::string::npos && blank > indent.size() ? blank : limit;
      std::string line = rest.substr(0, cut);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      const size_t next = rest.find_first_not_of(' ', cut);
      rest = next == std::string::npos ? std::string() : indent + rest.substr(next);
      if (rest.size() == indent.size()) break;
    }
    if (rest.size() > indent.size() || rest.empty()) lines.push_back(rest);
  }
  return lines;
}

std::vector<std::string> layoutXml(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  int depth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (space(text[i])) { ++i; continue; }
    const std::string indent(static_cast<size_t>(depth > 0 ? depth : 0) * 2, ' ');
    if (text[i] != '<') {
      const size_t end = text.find('<', i);
      std::string content = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      while (!content.empty() && space(content.back())) content.pop_back();
      for (const auto& l : wrapText(content, width > indent.size() + 10 ? width - indent.size() : 10))
        lines.push_back(indent + l);
      i = end == std::string::npos ? text.size() : end;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 9, "<![CDATA[") == 0) {
      const bool comment = text[i + 2] == '-';
      const size_t end = text.find(comment ? "-->" : "]]>", i);
      if (end == std::string::npos) return wrapText(text, width);
      // Comments and CDATA sections are copied whole, even past the width, as their blanks and
      // line breaks may matter.
      lines.push_back(indent + text.substr(i, end + 3 - i));
      i = end + 3;
      continue;
    }
    Tag tag;
    size_t at = i;
    if (!readTag(text, at, tag)) return wrapText(text, width);
    i = at;
    if (tag.open.compare(0, 2, "</") == 0) {
      // Depth drops before the tag is written, so it lines up with its opening tag. Names are not
      // matched, and a surplus closing tag stays at depth 0.
      depth = depth > 0 ? depth - 1 : 0;
      emitTag(tag, std::string(static_cast<size_t>(depth) * 2, ' '), width, lines);
      continue;
    }
    // An element holding only text stays on one line: <A>text</A>.
    if (tag.close == ">" && tag.open.size() > 1 && tag.open[1] != '?' && tag.open[1] != '!') {
      const size_t textEnd = text.find('<', i);
      const std::string closing = "</" + tag.open.substr(1) + ">";
      // The next '<' must begin exactly this element's closing tag. An empty <A></A> does not
      // qualify and takes two lines.
      if (textEnd != std::string::npos && textEnd > i && text.compare(textEnd, closing.size(), closing) == 0) {
        Tag inline_ = tag;
        // Carried in close, the text is written untrimmed and unwrapped after the last attribute.
        inline_.close = ">" + text.substr(i, textEnd - i) + closing;
        emitTag(inline_, indent, width, lines);
        i = textEnd + closing.size();
        continue;
      }
    }
    emitTag(tag, indent, width, lines);
    // Only an opening tag that leaves its element open indents what follows; self-closing tags and
    // declarations do not.
    if (tag.close == ">" && tag.open.size() > 1 && tag.open[1] != '?' && tag.open[1] != '!') ++depth;
  }
  return lines;
}

}  // namespace zc
