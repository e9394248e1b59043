#pragma once
// Compact printing of a document: no line breaks or indentation.
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

namespace xml {

std::string printCompact(const tinyxml2::XMLDocument& doc);

}  // namespace xml
