/*
 * Parses into the caller's document, which owns the element returned, so that document must
 * outlive the pointer.
 */
#include "xml/package_text.h"

#include <tinyxml2.h>

namespace xml {

const tinyxml2::XMLElement* parseRoot(tinyxml2::XMLDocument& doc, const std::string& text) {
  if (text.find('\0') != std::string::npos) return nullptr;
  if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return nullptr;
  const tinyxml2::XMLElement* root = doc.RootElement();
  // The parser itself accepts "<a/><b/>".
  if (!root || root->NextSiblingElement()) return nullptr;
  return root;
}

}  // namespace xml
