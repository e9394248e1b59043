#pragma once
// Parsing the host's XML arguments the same way for every reader.
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace xml {

// The root element of `text` parsed into `doc`, or null when the text is not
// one well-formed document with one root element: a parse error (a truncated
// text, nesting past the parser's depth), a NUL inside the text (the parser
// would stop there and read only the part before it), no root, or a second
// element beside the root.
const tinyxml2::XMLElement* parseRoot(tinyxml2::XMLDocument& doc, const std::string& text);

}  // namespace xml
