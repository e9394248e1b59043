#pragma once
// The kind of a package line, sent to the register as it is.
#include <cstdint>
#include <string>

namespace xml {

enum ItemKind : std::int32_t {
  kFiscalString = 0,
  kTextString = 1,
  kEan8 = 2,
  kEan13 = 3,
  kCode39 = 4,
  kQrCode = 5,
};

// The kind named by a text, compared whole: "FiscalString", "TextString",
// "EAN8", "EAN13", "CODE39", "QR". Any other text is a text line.
std::int32_t itemKindOf(const std::string& text);

// The barcode kind whose name begins the text ("EAN8X" is EAN-8, "QRCODE" a
// QR code), tried in the order EAN8, EAN13, CODE39, QR; 0 for none of them.
std::int32_t barcodeKindByPrefix(const char* text);

inline bool isBarcode(std::int32_t kind) { return kind >= kEan8 && kind <= kQrCode; }

}  // namespace xml
