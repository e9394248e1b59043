#include "xml/printing.h"

#include <tinyxml2.h>

namespace xml {

std::string printCompact(const tinyxml2::XMLDocument& doc) {
  tinyxml2::XMLPrinter printer(nullptr, true);
  doc.Print(&printer);
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

}  // namespace xml
