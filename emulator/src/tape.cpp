/*
 * Builds the paper as one growing string and records document starts and barcodes as offsets into
 * it. The print calls break their input into lines that put() appends. after_document_ remembers
 * which kind of printing was begun last, so that a blank line goes between a document and the
 * loose lines after it.
 */
#include "tape.h"

#include "layout.h"

namespace zemu {

void Tape::begin_document() {
  // Two starts with nothing printed between them leave a single blank line.
  bool blank_last = text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "\n\n") == 0;
  if (!text_.empty() && !blank_last) text_ += "\n";
  after_document_ = true;
  documents_.push_back(DocumentStart{text_.size(), 0});
}

void Tape::begin_loose_line() {
  if (after_document_) text_ += "\n";
  // Loose lines after loose lines are one run, as they are on the paper.
  if (after_document_ || documents_.empty()) documents_.push_back(DocumentStart{text_.size(), 0});
  after_document_ = false;
}

void Tape::barcode(const std::string& kind, const std::string& value) {
  // Taken before printing, as a long value may wrap over several lines.
  const size_t begin = text_.size();
  center("[" + kind + "] " + value);
  barcodes_.push_back(Barcode{begin, text_.size(), kind, value});
}

void Tape::fiscal_number(std::int64_t number) {
  if (!documents_.empty()) documents_.back().fiscal_number = number;
}

// The records are compared with the shortened text, so the text must be cut before they are
// dropped.
void Tape::rewind(const Mark& m) {
  if (m.size <= text_.size()) text_.resize(m.size);
  after_document_ = m.after_document;
  // A document that starts where the tape now ends was begun after the mark.
  while (!documents_.empty() && documents_.back().at >= text_.size()) documents_.pop_back();
  while (!barcodes_.empty() && barcodes_.back().end > text_.size()) barcodes_.pop_back();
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
