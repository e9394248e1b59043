// Builds without expat: every character must be one XML 1.0 allows (tinyxml2
// itself lets any through) and no attribute value may hold a raw tab, LF or
// CR (a conforming parser would turn them into blanks); then tinyxml2 reads
// the values.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "platform/utf.h"
#include "support/strict_xml.h"

std::map<std::string, std::string> strictlyParsedAttributes(const std::string& document) {
  bool utf8 = true;
  const platform::WideString wide = platform::utf8ToUtf16(document, &utf8);
  EXPECT_TRUE(utf8) << document;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const unsigned c = static_cast<unsigned>(wide[i]);
    EXPECT_FALSE(c < 0x20 || c == 0xFFFE || c == 0xFFFF) << "character " << c << " at " << i << ": " << document;
  }
  tinyxml2::XMLDocument doc;
  const bool parsed = doc.Parse(document.data(), document.size()) == tinyxml2::XML_SUCCESS && doc.RootElement();
  EXPECT_TRUE(parsed) << document;
  std::map<std::string, std::string> attributes;
  if (!parsed) return attributes;
  for (const tinyxml2::XMLAttribute* a = doc.RootElement()->FirstAttribute(); a; a = a->Next())
    attributes[a->Name()] = a->Value();
  return attributes;
}
