#pragma once
// The tape as paper: the emulator's printed text cut into its documents,
// each with its fiscal document number, and the barcodes in it with the
// exact values they encode (from the emulator's layout of its tape).
#include <cstdint>
#include <string>
#include <vector>

namespace zc {

struct PaperLine {
  std::string text;                 // a printed line, or the barcode's printed text
  std::string barcodeType, value;   // set for a barcode ("EAN-13", "QR"...)
  bool isBarcode() const { return !barcodeType.empty(); }
};

struct PaperDocument {
  int64_t fiscalNumber = 0;  // 0: not a fiscal document
  std::vector<PaperLine> lines;
};

// Never fails: a layout that does not read leaves the text as one document
// of plain lines, offsets out of place are left out.
std::vector<PaperDocument> cutIntoDocuments(const std::string& tape, const std::string& layoutJson);

}  // namespace zc
