#include "xml/document_package.h"

#include <cstring>

#include <tinyxml2.h>

#include "xml/barcode_value.h"
#include "xml/item_kind.h"
#include "xml/package_text.h"

namespace xml {

namespace {

// Names are matched by their beginning: TextStringBold is a text line.
bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

DocumentPackage::DocumentPackage(const std::string& text) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const tinyxml2::XMLElement* root = parseRoot(doc, text);
  if (!root) {
    wellFormed = false;
    return;
  }
  const tinyxml2::XMLElement* list = root->FirstChildElement("Positions");
  if (!list) return;
  for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (startsWith(e->Name(), "TextString")) {
      if (const char* line = e->Attribute("Text")) items.push_back({kTextString, line});
    } else if (startsWith(e->Name(), "Barcode")) {
      const std::int32_t kind = barcodeKindByPrefix(e->Attribute("Type"));
      if (kind == 0) continue;
      std::string value;
      const BarcodeValue read = readBarcodeValue(*e, value);
      if (read == BarcodeValue::NotText) wellFormed = false;
      if (read == BarcodeValue::Read) items.push_back({kind, std::move(value)});
    }
  }
}

}  // namespace xml
