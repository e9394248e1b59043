/*
 * Cuts the tape into documents at the offsets the layout JSON gives and places the barcodes
 * between their plain lines. The layout is first reduced to two lists, document starts and
 * barcodes, with unusable entries dropped. Both are sorted, because the pass that follows moves
 * forward only, with one cursor over the barcodes shared by all documents. Offsets count bytes of
 * the tape, and ranges exclude their end.
 */
#include "paper.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zc {

namespace {

struct Barcode {
  size_t begin, end;
  std::string type, value;
};

// Gives npos for an offset that is missing, negative, fractional or past the limit. The limit
// itself is allowed, because a barcode may end exactly where the tape does.
size_t offsetOf(const nlohmann::json& j, const char* key, size_t limit) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_unsigned()) return std::string::npos;
  const uint64_t v = it->get<uint64_t>();
  return v <= limit ? static_cast<size_t>(v) : std::string::npos;
}

std::string textOf(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Lines of [begin, end) of the tape, without their line ends.
void addLines(const std::string& tape, size_t begin, size_t end, std::vector<PaperLine>& out) {
  while (begin < end) {
    size_t stop = tape.find('\n', begin);
    // The search can run past the range, so the stop is held at its end. For "ab\ncd" and the
    // range 0 to 4 the lines are "ab" and "c".
    if (stop == std::string::npos || stop > end) stop = end;
    out.push_back(PaperLine{tape.substr(begin, stop - begin), "", ""});
    begin = stop + 1;
  }
}

}  // namespace

std::vector<PaperDocument> cutIntoDocuments(const std::string& tape, const std::string& layoutJson) {
  const nlohmann::json layout = nlohmann::json::parse(layoutJson, nullptr, false);
  std::vector<std::pair<size_t, int64_t>> starts;  // offset, fiscal number
  std::vector<Barcode> barcodes;
  if (layout.is_object()) {
    for (const auto& d : layout.value("documents", nlohmann::json::array())) {
      const size_t at = d.is_object() ? offsetOf(d, "at", tape.size()) : std::string::npos;
      if (at == std::string::npos) continue;
      auto fd = d.find("fd");
      // A missing, non-integer or non-positive number becomes 0, the mark of a document that is
      // not fiscal.
      const bool numbered = fd != d.end() && fd->is_number_integer() && fd->get<int64_t>() > 0;
      starts.emplace_back(at, numbered ? fd->get<int64_t>() : 0);
    }
    for (const auto& b : layout.value("barcodes", nlohmann::json::array())) {
      if (!b.is_object()) continue;
      const size_t begin = offsetOf(b, "begin", tape.size()), end = offsetOf(b, "end", tape.size());
      const std::string type = textOf(b, "type");
      if (begin == std::string::npos || end == std::string::npos || begin > end || type.empty()) continue;
      barcodes.push_back(Barcode{begin, end, type, textOf(b, "value")});
    }
  }
  std::sort(starts.begin(), starts.end());
  std::sort(barcodes.begin(), barcodes.end(), [](const Barcode& a, const Barcode& b) { return a.begin < b.begin; });
  // Text before the first known start gets a document of its own without a number: a single start
  // at 40 becomes starts at 0 and 40. With no starts at all, the whole tape is one document.
  if (starts.empty() || starts.front().first > 0) starts.insert(starts.begin(), {0, 0});

  std::vector<PaperDocument> out;
  size_t next = 0;  // the first barcode not yet placed
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t at = starts[i].first;
    const size_t end = i + 1 < starts.size() ? starts[i + 1].first : tape.size();
    PaperDocument doc;
    doc.fiscalNumber = starts[i].second;
    while (next < barcodes.size() && barcodes[next].begin < end) {
      const Barcode& b = barcodes[next++];
      // It begins inside a barcode already placed, or runs into the next document. The cursor has
      // moved past it, so it is not tried again.
      if (b.begin < at || b.end > end) continue;  // does not fit: its lines stay text
      addLines(tape, at, b.begin, doc.lines);
      std::string printed = tape.substr(b.begin, b.end - b.begin);
      while (!printed.empty() && printed.back() == '\n') printed.pop_back();
      doc.lines.push_back(PaperLine{printed, b.type, b.value});
      at = b.end;
    }
    addLines(tape, at, end, doc.lines);
    // The blank line that separates it from the next one is not the document's.
    while (!doc.lines.empty() && !doc.lines.back().isBarcode() && doc.lines.back().text.empty()) doc.lines.pop_back();
    // A stretch of blank lines yields no document, and an empty tape yields an empty list.
    if (!doc.lines.empty()) out.push_back(doc);
  }
  return out;
}

}  // namespace zc
