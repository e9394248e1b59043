#pragma once
// The text-document package of PrintTextDocument: its printable lines.
#include <cstdint>
#include <string>
#include <vector>

namespace xml {

struct DocumentItem {
  std::int32_t kind = 1;  // ItemKind 1 to 5
  std::string text;       // the line's text or the barcode's value
};

class DocumentPackage {
 public:
  // Reads a UTF-8 package text; elements it cannot print are skipped. A text
  // that is not one XML document gives no items and is not well-formed.
  explicit DocumentPackage(const std::string& text);

  // False when the text is not one XML document (see parseRoot) or a
  // barcode value is not UTF-8 (or not base64): nothing of it may be printed.
  bool wellFormed = true;
  std::vector<DocumentItem> items;  // in document order
};

}  // namespace xml
