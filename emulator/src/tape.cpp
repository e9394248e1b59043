#include "tape.h"

#include "layout.h"

namespace zemu {

void Tape::begin_document() {
  bool blank_last = text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "\n\n") == 0;
  if (!text_.empty() && !blank_last) text_ += "\n";
  after_document_ = true;
}

void Tape::begin_loose_line() {
  if (after_document_) text_ += "\n";
  after_document_ = false;
}

void Tape::text(const std::string& text) {
  for (const std::string& line : wrap(text, width_)) put(line);
}

void Tape::center(const std::string& text) {
  for (const std::string& line : centered_lines(text, width_)) put(line);
}

void Tape::pair(const std::string& left, const std::string& right) {
  for (const std::string& line : pair_lines(left, right, width_)) put(line);
}

void Tape::rule(char c) { put(std::string(width_, c)); }

void Tape::put(const std::string& line) {
  text_ += line;
  text_ += '\n';
}

}  // namespace zemu
