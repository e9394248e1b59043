// The operation parameters and the registration table over any text: never
// fail; what is missing keeps its default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml/parameter_documents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const xml::OperationParameters parameters = xml::OperationParameters::parse(text);
  if (text.find("Cashier") == std::string::npos &&
      (!parameters.cashierName.empty() || !parameters.cashierInn.empty()))
    std::abort();
  const xml::RegistrationTable table = xml::RegistrationTable::parse(text);
  if (!table.readable && !table.companyName.empty()) std::abort();
  for (int b = 0; b < 2; ++b) table.modeByte(static_cast<xml::ModeByte>(b));
  return 0;
}
