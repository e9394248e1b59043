// The text-document package reader over any text: never fails, every item
// is a text line or one of the four barcodes, and a read stopped after its
// first item hands out that one alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml/document_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const xml::DocumentPackage package(text);
  for (const xml::DocumentItem& item : package.items)
    if (item.kind < 1 || item.kind > 5) std::abort();
  int handed = 0;
  const xml::DocumentRead read = xml::readDocumentItems(text, [&](xml::DocumentItem&) {
    ++handed;
    return false;
  });
  if (handed > 1 || (handed == 1) != (read == xml::DocumentRead::stopped)) std::abort();
  return 0;
}
