/*
 * Parses the text into a local document and copies two attributes of the root's first Parameters
 * child into strings, so the result outlives the document; whatever the root is called, it is
 * accepted.
 */
#include "xml/operation_parameters.h"

#include <tinyxml2.h>

#include "xml/value_forms.h"

namespace xml {

OperationParameters OperationParameters::parse(const std::string& text) {
  OperationParameters result;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return result;
  const tinyxml2::XMLElement* root = doc.RootElement();
  const tinyxml2::XMLElement* values = root ? root->FirstChildElement("Parameters") : nullptr;
  if (!values) return result;
  result.cashierName = attributeText(*values, "CashierName");
  result.cashierInn = attributeText(*values, "CashierINN");
  return result;
}

}  // namespace xml
