#pragma once
// The host's documents the long runs pass besides receipts: a cashier's
// operation parameters, a correction receipt and text documents.
#include <string>

namespace bench {

inline const char* const kOperation =
    "<InputParameters><Parameters CashierName=\"Кассир Иванова\" CashierINN=\"500100732259\"/>"
    "</InputParameters>";

inline const char* const kCorrection =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\">"
    "<CorrectionData Type=\"0\" Description=\"Сбой\" Date=\"2026-12-20T10:00:00\" Number=\"7\"/>"
    "</Parameters><Positions><FiscalString Name=\"Хлеб\" Quantity=\"1\" PriceWithDiscount=\"45\" "
    "AmountWithDiscount=\"45\" DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"4.09\" "
    "PaymentMethod=\"4\" CalculationSubject=\"1\"/></Positions><Payments Cash=\"45\"/></CheckPackage>";

// A text document of `lines` text lines, each about `lineBytes` long.
inline std::string textDocument(long lines, std::size_t lineBytes = 30) {
  std::string xml = "<Document><Positions>";
  for (long i = 0; i < lines; ++i) {
    std::string line = "line " + std::to_string(i + 1) + " of the text document";
    if (line.size() < lineBytes) line.append(lineBytes - line.size(), '.');
    xml += "<TextString Text=\"" + line + "\"/>";
  }
  return xml + "</Positions></Document>";
}

}  // namespace bench
