#include "xml/barcode_value.h"

#include "xml/base64.h"
#include "xml/xml_chars.h"

namespace xml {

BarcodeValue readBarcodeValue(const char* plain, const char* encoded, std::string& value) {
  value.clear();
  if (plain) {
    value = plain;
  } else {
    if (!encoded) return BarcodeValue::Missing;
    // No bytes at all is no code either: the register would refuse it
    // only after the document was opened.
    if (!decodeBase64(encoded, value) || value.empty()) return BarcodeValue::NotText;
  }
  if (isUtf8(value)) return BarcodeValue::Read;
  value.clear();
  return BarcodeValue::NotText;
}

}  // namespace xml
