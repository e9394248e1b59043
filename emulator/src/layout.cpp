/*
 * Breaks UTF-8 text into lines by counting characters while cutting at byte offsets. wrap splits
 * at line breaks, cleans each paragraph and hands it to wrap_paragraph; pair_lines and
 * centered_lines build on wrap and add padding. A character here is one code point.
 */
#include "layout.h"

namespace zemu {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool starts_character(unsigned char c) { return (c & 0xC0) != 0x80; }

// Byte offset of the character after the first n characters.
size_t byte_offset(const std::string& text, size_t n) {
  size_t i = 0;
  for (; i < text.size(); ++i)
    if (starts_character(static_cast<unsigned char>(text[i])) && n-- == 0) break;
  return i;
}

std::string cleaned(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

void wrap_paragraph(std::string rest, size_t width, std::vector<std::string>& out) {
  while (text_width(rest) > width) {
    size_t limit = byte_offset(rest, width);
    // The search includes the position just after the last fitting character, so a full line may
    // end right before a space: "hello world" at width 5 cuts at 5 and gives "hello" and "world".
    size_t space = rest.rfind(' ', limit);
    size_t cut = space != std::string::npos && space > 0 ? space : limit;
    std::string line = rest.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
    size_t next = rest.find_first_not_of(' ', cut);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
    // When just spaces were left, no empty line is added for them.
    if (rest.empty()) return;
  }
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  out.push_back(rest);
}

}  // namespace

size_t text_width(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += starts_character(static_cast<unsigned char>(c));
  return n;
}

std::vector<std::string> wrap(const std::string& text, size_t width) {
  std::vector<std::string> out;
  // With width 0 the cut would stay at 0 and wrap_paragraph would never finish.
  if (width == 0) width = 1;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    wrap_paragraph(cleaned(paragraph), width, out);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::vector<std::string> pair_lines(const std::string& left, const std::string& right, size_t width) {
  std::string l = cleaned(left), r = cleaned(right);
  size_t lw = text_width(l), rw = text_width(r);
  // At least one space must remain between the texts, which also keeps the unsigned subtraction
  // from wrapping. At width 10, "Sum" and "1.50" get 3 spaces.
  if (lw + rw + 1 <= width) return {l + std::string(width - lw - rw, ' ') + r};
  std::vector<std::string> out = wrap(l, width);
  for (const std::string& line : wrap(r, width)) out.push_back(std::string(width - text_width(line), ' ') + line);
  return out;
}

std::vector<std::string> centered_lines(const std::string& text, size_t width) {
  std::vector<std::string> out = wrap(text, width);
  for (std::string& line : out) {
    size_t start = line.find_first_not_of(' ');
    line = start == std::string::npos ? std::string() : line.substr(start);
    // An odd space goes to the right: 3 characters at width 10 get 3 spaces before them.
    line.insert(0, (width - text_width(line)) / 2, ' ');
  }
  return out;
}

}  // namespace zemu
