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

  // A place on the tape to go back to, as if nothing had been printed since.
  struct Mark {
    size_t size = 0;
    bool after_document = false;
  };
  Mark mark() const { return Mark{text_.size(), after_document_}; }
  void rewind(const Mark& m) {
    if (m.size <= text_.size()) text_.resize(m.size);
    after_document_ = m.after_document;
  }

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
