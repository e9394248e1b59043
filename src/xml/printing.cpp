#include "xml/printing.h"

#include <cstring>

#include <tinyxml2.h>

namespace xml {

namespace {

struct Escape {
  char c;
  const char* text;
};

// Tab, LF and CR go as references: a parser normalises them to blanks in an
// attribute value, and the host must get the device's text back unchanged.
constexpr Escape kAttributeEscapes[] = {
    {'"', "&quot;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'<', "&lt;"},
    {'>', "&gt;"},   {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"},
};

const char* escapeOf(char c) {
  for (const Escape& e : kAttributeEscapes)
    if (e.c == c) return e.text;
  return nullptr;
}

// tinyxml2's compact printer with attribute values escaped as above.
class CompactPrinter : public tinyxml2::XMLPrinter {
 public:
  CompactPrinter() : XMLPrinter(nullptr, true) {}

  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
    OpenElement(element.Name(), true);
    for (; attribute; attribute = attribute->Next()) {
      Putc(' ');
      Write(attribute->Name());
      Write("=\"");
      writeValue(attribute->Value());
      Putc('"');
    }
    return true;
  }
  using XMLPrinter::VisitEnter;

 private:
  void writeValue(const char* value) {
    const char* run = value;
    for (const char* p = value; *p; ++p) {
      const char* escape = escapeOf(*p);
      if (!escape) continue;
      Write(run, static_cast<std::size_t>(p - run));
      Write(escape);
      run = p + 1;
    }
    Write(run);
  }
};

}  // namespace

std::string printCompact(const tinyxml2::XMLDocument& doc) {
  CompactPrinter printer;
  doc.Print(&printer);
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

}  // namespace xml
