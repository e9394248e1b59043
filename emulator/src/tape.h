#pragma once
// The paper the register prints on: lines of at most the line length, each
// ending in "\n". A blank line separates documents.
#include <string>

namespace zemu {

class Tape {
 public:
  void set_width(int width) { width_ = width > 0 ? static_cast<size_t>(width) : 1; }
  size_t width() const { return width_; }

  // A document starts after a blank line; loose lines (a text document
  // printed line by line) follow each other, but not a document directly.
  void begin_document();
  void begin_loose_line();
  void text(const std::string& text);
  void center(const std::string& text);
  void pair(const std::string& left, const std::string& right);
  void rule(char c = '-');

  const std::string& contents() const { return text_; }
  size_t size() const { return text_.size(); }
  void clear() {
    text_.clear();
    after_document_ = false;
  }

 private:
  void put(const std::string& line);
  std::string text_;
  size_t width_ = 48;
  bool after_document_ = false;
};

}  // namespace zemu
