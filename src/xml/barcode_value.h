#pragma once
// The value of a Barcode element of either package.
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace xml {

enum class BarcodeValue {
  Read,     // `value` holds the code
  Missing,  // neither attribute
  NotText,  // a ValueBase64 that is not base64 or encodes nothing, or bytes that are not UTF-8:
            // the register would print another code than the host sent
};

// `Value` when the element has it; otherwise the bytes that `ValueBase64`
// encodes (newer hosts send codes that way). `value` is empty unless Read.
BarcodeValue readBarcodeValue(const tinyxml2::XMLElement& element, std::string& value);

}  // namespace xml
