#include "xml/barcode_value.h"

#include <tinyxml2.h>

#include "xml/base64.h"
#include "xml/xml_chars.h"

namespace xml {

BarcodeValue readBarcodeValue(const tinyxml2::XMLElement& element, std::string& value) {
  value.clear();
  if (const char* plain = element.Attribute("Value")) {
    value = plain;
  } else {
    const char* encoded = element.Attribute("ValueBase64");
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
