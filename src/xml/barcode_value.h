#pragma once
// The value of a Barcode element of either package.
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace xml {

// `Value` when the element has it; otherwise the bytes that `ValueBase64`
// encodes (newer hosts send codes that way). False when neither gives a
// value (no attribute, or text that is not base64); `value` is then empty.
bool readBarcodeValue(const tinyxml2::XMLElement& element, std::string& value);

}  // namespace xml
