#include "xml/document_package.h"

#include <cstring>

#include <tinyxml2.h>

#include "xml/barcode_value.h"
#include "xml/item_kind.h"

namespace xml {

namespace {

// Names are matched by their beginning: TextStringBold is a text line.
bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

DocumentPackage::DocumentPackage(const std::string& text) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return;
  const tinyxml2::XMLElement* list = doc.RootElement()->FirstChildElement("Positions");
  if (!list) return;
  for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (startsWith(e->Name(), "TextString")) {
      if (const char* line = e->Attribute("Text")) items.push_back({kTextString, line});
    } else if (startsWith(e->Name(), "Barcode")) {
      const std::int32_t kind = barcodeKindByPrefix(e->Attribute("Type"));
      std::string value;
      if (kind != 0 && readBarcodeValue(*e, value)) items.push_back({kind, std::move(value)});
    }
  }
}

}  // namespace xml
