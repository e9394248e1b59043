#pragma once
// What the readers of the host's packages share: the text parsed into one
// root, the kinds of lines, the tax codes of VAT rates, barcode values.
#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace xml {

// Parsing the host's XML arguments the same way for every reader.

// The root element of `text` parsed into `doc`, or null when the text is not
// one well-formed document with one root element: a parse error (a truncated
// text, nesting past the parser's depth), a NUL inside the text (the parser
// would stop there and read only the part before it), no root, or a second
// element beside the root.
const tinyxml2::XMLElement* parseRoot(tinyxml2::XMLDocument& doc, const std::string& text);

// The kind of a package line, sent to the register as it is.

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

// The register's tax code of a position's VAT rate text.

// Tax code sent for a rate that is empty or not one the register knows.
constexpr std::int32_t kDefaultTaxCode = 3;

// The tax code of a rate text, compared whole: "none" 1, "10" 2, "20" and
// "18" 3, "10/110" 4, "20/120" and "18/118" 5, "0" 6. False for any other
// text, the empty text included; `code` is then kDefaultTaxCode.
bool findTaxCode(const std::string& rate, std::int32_t& code);

// The tax code of a rate text; kDefaultTaxCode for any other text.
std::int32_t taxCodeOf(const std::string& rate);

// The value of a Barcode element of either package.

enum class BarcodeValue {
  Read,     // `value` holds the code
  Missing,  // neither attribute
  NotText,  // a ValueBase64 that is not base64 or encodes nothing, or bytes that are not UTF-8:
            // the register would print another code than the host sent
};

// `Value` when the element has it (`plain`, null when absent); otherwise the
// bytes that `ValueBase64` encodes (`encoded`; newer hosts send codes that
// way). `value` is empty unless Read.
BarcodeValue readBarcodeValue(const char* plain, const char* encoded, std::string& value);

}  // namespace xml
