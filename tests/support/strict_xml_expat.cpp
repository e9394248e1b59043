// Expat: a validating-grade parser that refuses what XML 1.0 forbids and
// normalises raw tab, LF and CR in attribute values to blanks.
#include <gtest/gtest.h>
#include <expat.h>

#include "support/strict_xml.h"

namespace {

struct Root {
  bool seen = false;
  std::map<std::string, std::string> attributes;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char** attributes) {
  Root& root = *static_cast<Root*>(data);
  if (root.seen) return;
  root.seen = true;
  for (const XML_Char** a = attributes; *a; a += 2) root.attributes[a[0]] = a[1];
}

}  // namespace

std::map<std::string, std::string> strictlyParsedAttributes(const std::string& document) {
  Root root;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &root);
  XML_SetStartElementHandler(parser, onStart);
  const bool parsed = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser)) << " at column "
                      << XML_GetCurrentColumnNumber(parser) << ": " << document;
  XML_ParserFree(parser);
  return parsed ? root.attributes : std::map<std::string, std::string>{};
}
