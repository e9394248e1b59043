#pragma once
// The text-document package of PrintTextDocument: its printable lines, read
// as a stream, so that a document of any size is never held a second time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xml {

struct DocumentItem {
  std::int32_t kind = 1;  // ItemKind 1 to 5
  std::string text;       // the line's text or the barcode's value
};

// Anything but whole means nothing of the document may be printed.
enum class DocumentRead {
  whole,    // one XML document, every barcode value text
  notXml,   // not one XML document
  notText,  // a barcode value not UTF-8 (or not base64): the register would
            // print another code than the host sent
  stopped,  // `take` answered false
};

// Hands each printable item of a UTF-8 package text to `take` as it is read,
// in document order; elements it cannot print are skipped. Items before a
// fault further on have been handed out: a caller that must not act on half
// a document reads it once to check it, then again to act.
DocumentRead readDocumentItems(const std::string& text,
                               const std::function<bool(DocumentItem&)>& take);

// Every item of a package at once, for a document known to be small.
class DocumentPackage {
 public:
  // A text that is not one XML document gives no items and is not
  // well-formed; a barcode value that is not text leaves the package not
  // well-formed but keeps the other items.
  explicit DocumentPackage(const std::string& text);

  bool wellFormed = true;
  std::vector<DocumentItem> items;  // in document order
};

}  // namespace xml
