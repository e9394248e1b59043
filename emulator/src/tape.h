#pragma once
// The paper the register prints on: lines of at most the line length, each
// ending in "\n". A blank line separates documents.
#include <cstdint>
#include <string>
#include <vector>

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
  // "[EAN-13] value" centred, remembered with the exact value it encodes.
  void barcode(const std::string& kind, const std::string& value);
  // The fiscal document number of the document being printed.
  void fiscal_number(std::int64_t number);
  void pair(const std::string& left, const std::string& right);
  void rule(char c = '-');

  // What the text alone cannot tell, as byte offsets into contents(): where
  // each document (or run of loose lines) starts with its fiscal number (0:
  // none), and each barcode's lines with its value.
  struct DocumentStart {
    size_t at = 0;
    std::int64_t fiscal_number = 0;
  };
  struct Barcode {
    size_t begin = 0, end = 0;
    std::string kind, value;
  };
  const std::vector<DocumentStart>& documents() const { return documents_; }
  const std::vector<Barcode>& barcodes() const { return barcodes_; }

  // A place on the tape to go back to, as if nothing had been printed since.
  struct Mark {
    size_t size = 0;
    bool after_document = false;
  };
  Mark mark() const { return Mark{text_.size(), after_document_}; }
  void rewind(const Mark& m);

  const std::string& contents() const { return text_; }
  size_t size() const { return text_.size(); }
  void clear() {
    text_.clear();
    documents_.clear();
    barcodes_.clear();
    after_document_ = false;
  }

 private:
  void put(const std::string& line);
  std::string text_;
  std::vector<DocumentStart> documents_;
  std::vector<Barcode> barcodes_;
  size_t width_ = 48;
  bool after_document_ = false;
};

}  // namespace zemu
