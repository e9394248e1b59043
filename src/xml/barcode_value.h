#pragma once
// The value of a Barcode element of either package.
#include <string>

namespace xml {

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
