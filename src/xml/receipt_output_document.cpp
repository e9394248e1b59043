/*
 * Writes the receipt's attributes on the Parameters element inside OutputParameters, turning each
 * typed value into text through the base class's setters.
 */
#include "xml/receipt_output_document.h"

#include "xml/output_templates.h"

namespace xml {

ReceiptOutputDocument::ReceiptOutputDocument() : OutputDocument(kOutputParametersTemplate, true) {}

void ReceiptOutputDocument::setCheckNumber(std::uint32_t n) { setUnsigned("CheckNumber", n); }
void ReceiptOutputDocument::setShiftNumber(std::uint32_t n) { setUnsigned("ShiftNumber", n); }
void ReceiptOutputDocument::setFiscalSign(std::uint32_t n) { setUnsigned("FiscalSign", n); }
void ReceiptOutputDocument::setDateTime(std::int64_t seconds) {
  // Qualified because this class's one-argument setDateTime hides the base's.
  OutputDocument::setDateTime("DateTime", seconds);
}

}  // namespace xml
