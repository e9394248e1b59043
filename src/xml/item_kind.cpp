/*
 * Both lookups search one table of kinds and names: one compares the whole text and falls back to
 * a text line, the other compares beginnings and falls back to 0.
 */
#include "xml/item_kind.h"

#include <cstring>

namespace xml {

namespace {

struct KindName {
  std::int32_t kind;
  const char* text;
};

constexpr KindName kKindNames[] = {
    {kFiscalString, "FiscalString"}, {kTextString, "TextString"}, {kEan8, "EAN8"},
    {kEan13, "EAN13"},               {kCode39, "CODE39"},         {kQrCode, "QR"},
};

}  // namespace

std::int32_t itemKindOf(const std::string& text) {
  for (const KindName& entry : kKindNames)
    if (text == entry.text) return entry.kind;
  return kTextString;
}

std::int32_t barcodeKindByPrefix(const char* text) {
  if (!text) return 0;
  // The isBarcode test passes over the two entries that are not barcodes, so "TextString" gives 0
  // here.
  for (const KindName& entry : kKindNames)
    if (isBarcode(entry.kind) && std::strncmp(text, entry.text, std::strlen(entry.text)) == 0)
      return entry.kind;
  return 0;
}

}  // namespace xml
