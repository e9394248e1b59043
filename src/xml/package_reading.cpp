/*
 * Holds the rules for reading the host's packages: what counts as one XML document, and how the
 * texts for kinds, tax rates and barcodes become codes and values. The lookups walk small tables
 * from the top and take the first entry that fits.
 */
#include "xml/package_reading.h"

#include <cstring>

#include <tinyxml2.h>

#include "xml/value_forms.h"

namespace xml {

const tinyxml2::XMLElement* parseRoot(tinyxml2::XMLDocument& doc, const std::string& text) {
  // tinyxml2 would stop at a zero byte and ignore the rest of the text.
  if (text.find('\0') != std::string::npos) return nullptr;
  if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return nullptr;
  const tinyxml2::XMLElement* root = doc.RootElement();
  // The library accepts several top elements, so a second one is refused here. The returned root
  // belongs to `doc` and must not outlive it.
  if (!root || root->NextSiblingElement()) return nullptr;
  return root;
}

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
  // The filter passes over the two line kinds, so "TextString" gives 0.
  for (const KindName& entry : kKindNames)
    if (isBarcode(entry.kind) && std::strncmp(text, entry.text, std::strlen(entry.text)) == 0)
      return entry.kind;
  return 0;
}

namespace {

struct RateCode {
  const char* rate;
  std::int32_t code;
};

constexpr RateCode kRateCodes[] = {
    {"none", 1},   {"10", 2},     {"20", 3},     {"18", 3},
    {"10/110", 4}, {"20/120", 5}, {"18/118", 5}, {"0", 6},
};

}  // namespace

// Rates are compared whole, and a miss still sets `code`, to the default.
bool findTaxCode(const std::string& rate, std::int32_t& code) {
  for (const RateCode& entry : kRateCodes) {
    if (rate == entry.rate) {
      code = entry.code;
      return true;
    }
  }
  code = kDefaultTaxCode;
  return false;
}

std::int32_t taxCodeOf(const std::string& rate) {
  std::int32_t code = kDefaultTaxCode;
  findTaxCode(rate, code);
  return code;
}

BarcodeValue readBarcodeValue(const char* plain, const char* encoded, std::string& value) {
  value.clear();
  // A `plain` that is present wins even when empty; `encoded` is then ignored.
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
