#include "xml/barcode_value.h"

#include <tinyxml2.h>

#include "xml/base64.h"

namespace xml {

bool readBarcodeValue(const tinyxml2::XMLElement& element, std::string& value) {
  value.clear();
  if (const char* plain = element.Attribute("Value")) {
    value = plain;
    return true;
  }
  const char* encoded = element.Attribute("ValueBase64");
  return encoded && decodeBase64(encoded, value);
}

}  // namespace xml
