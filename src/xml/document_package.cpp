#include "xml/document_package.h"

#include <expat.h>

#include <algorithm>
#include <cstring>

#include "xml/as_written.h"
#include "xml/package_reading.h"

namespace xml {

namespace {

// Names are matched by their beginning: TextStringBold is a text line.
bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* attribute(const char** attributes, const char* name) {
  for (const char** a = attributes; *a; a += 2)
    if (std::strcmp(*a, name) == 0) return a[1];
  return nullptr;
}

// Elements nested deeper are refused, as the packages' other reader
// (tinyxml2) refuses them: a document is refused by both or by neither.
constexpr int kDeepest = 98;

// The elements that matter: the root's first Positions child, and its
// children, each a line, a barcode or skipped.
struct Reader {
  Reader(XML_Parser p, const std::function<bool(DocumentItem&)>& t) : parser(p), take(t) {}
  XML_Parser parser;
  const std::function<bool(DocumentItem&)>& take;
  int depth = 0;
  bool positionsSeen = false;
  bool inPositions = false;
  bool notText = false;
  bool tooDeep = false;
  bool stopped = false;
  DocumentItem item;

  void stop() {
    stopped = true;
    XML_StopParser(parser, XML_FALSE);
  }

  void element(const char* name, const char** attributes) {
    item.text.clear();
    if (startsWith(name, "TextString")) {
      const char* line = attribute(attributes, "Text");
      if (!line) return;
      item.kind = kTextString;
      item.text = line;
    } else if (startsWith(name, "Barcode")) {
      item.kind = barcodeKindByPrefix(attribute(attributes, "Type"));
      if (item.kind == 0) return;
      const BarcodeValue read = readBarcodeValue(attribute(attributes, "Value"),
                                                 attribute(attributes, "ValueBase64"), item.text);
      if (read == BarcodeValue::NotText) notText = true;
      if (read != BarcodeValue::Read) return;
    } else {
      return;
    }
    if (!take(item)) stop();
  }

  static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes) {
    Reader& r = *static_cast<Reader*>(data);
    if (++r.depth > kDeepest) {
      r.tooDeep = true;
      XML_StopParser(r.parser, XML_FALSE);
      return;
    }
    if (r.depth == 2 && !r.positionsSeen && std::strcmp(name, "Positions") == 0) {
      r.positionsSeen = true;
      r.inPositions = true;
    } else if (r.depth == 3 && r.inPositions) {
      r.element(name, attributes);
    }
  }

  static void XMLCALL end(void* data, const XML_Char*) {
    Reader& r = *static_cast<Reader*>(data);
    if (r.depth == 2) r.inPositions = false;
    --r.depth;
  }
};

// The parser takes the text a piece at a time: what it keeps is a piece.
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

DocumentRead readDocumentItems(const std::string& text,
                               const std::function<bool(DocumentItem&)>& take) {
  // The host's text is UTF-8 whatever its declaration says.
  const XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser) return DocumentRead::notXml;
  Reader reader{parser, take};
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, &Reader::start, &Reader::end);
  bool parsed = true;
  std::size_t at = 0;
  // The characters as the receipt's reader takes them (xml/as_written.h).
  AsWritten written;
  std::string piece;
  do {
    const std::size_t size = std::min(kPiece, text.size() - at);
    const bool last = at + size == text.size();
    piece.clear();
    written.feed(text.data() + at, size, last, piece);
    parsed = XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), last) == XML_STATUS_OK;
    at += size;
  } while (parsed && at < text.size());
  XML_ParserFree(parser);
  if (reader.stopped) return DocumentRead::stopped;
  if (!parsed || reader.tooDeep) return DocumentRead::notXml;
  return reader.notText ? DocumentRead::notText : DocumentRead::whole;
}

DocumentPackage::DocumentPackage(const std::string& text) {
  const DocumentRead read = readDocumentItems(text, [this](DocumentItem& item) {
    items.push_back(std::move(item));
    return true;
  });
  wellFormed = read == DocumentRead::whole;
  if (read == DocumentRead::notXml) items.clear();
}

}  // namespace xml
