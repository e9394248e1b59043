/*
 * Fills the result document of shift operations. The plain setters each pass one value to a typed
 * helper of OutputDocument under a fixed attribute name. addCounters instead builds a small
 * subtree by hand and hangs it under the target element, formatting its numbers with the shared
 * functions so that they do not depend on the locale.
 */
#include "xml/shift_output_document.h"

#include <string>

#include <tinyxml2.h>

#include "xml/output_templates.h"
#include "xml/value_forms.h"

namespace xml {

ShiftOutputDocument::ShiftOutputDocument() : OutputDocument(kOutputParametersTemplate, true) {}

// Qualified because the one-argument overload hides the base's two-argument one.
void ShiftOutputDocument::setDateTime(std::int64_t seconds) {
  OutputDocument::setDateTime("DateTime", seconds);
}
void ShiftOutputDocument::setShiftNumber(std::uint32_t n) { setUnsigned("ShiftNumber", n); }
void ShiftOutputDocument::setShiftState(std::int32_t state) { setSigned("ShiftState", state); }
void ShiftOutputDocument::setFnError(bool v) { setBool("FNError", v); }
void ShiftOutputDocument::setFnFail(bool v) { setBool("FNFail", v); }
void ShiftOutputDocument::setFnOverflow(bool v) { setBool("FNOverflow", v); }
void ShiftOutputDocument::setCashBalance(double amount) { setReal("CashBalance", amount); }
void ShiftOutputDocument::setBacklogDocumentsCounter(std::uint32_t count) {
  setUnsigned("BacklogDocumentsCounter", count);
}
void ShiftOutputDocument::setBacklogDocumentFirstNumber(std::uint32_t n) {
  setUnsigned("BacklogDocumentFirstNumber", n);
}
void ShiftOutputDocument::setBacklogDocumentFirstDateTime(std::int64_t seconds) {
  OutputDocument::setDateTime("BacklogDocumentFirstDateTime", seconds);
}
void ShiftOutputDocument::setCheckNumber(std::uint32_t n) { setUnsigned("CheckNumber", n); }
void ShiftOutputDocument::setShiftClosingCheckNumber(std::uint32_t n) {
  setUnsigned("ShiftClosingCheckNumber", n);
}

// Each call appends, so a second call with the same type adds a second element rather than
// replacing the first.
void ShiftOutputDocument::addCounters(int type, std::uint32_t checkCount, double checksTotal,
                                      std::uint32_t correctionCount, double correctionsTotal) {
  tinyxml2::XMLDocument& doc = document();
  // tinyxml2 links a node only into the document that created it, hence document() as the factory.
  // Type 1 gives the name CountersOperationType1.
  tinyxml2::XMLElement* counters =
      doc.NewElement(("CountersOperationType" + std::to_string(type)).c_str());
  tinyxml2::XMLElement* values = doc.NewElement("Parameters");
  // SetAttribute copies the text, so the temporary string may end with the statement.
  values->SetAttribute("CheckCount", unsignedText(checkCount).c_str());
  values->SetAttribute("TotalChecksAmount", realText(checksTotal).c_str());
  values->SetAttribute("CorrectionCheckCount", unsignedText(correctionCount).c_str());
  values->SetAttribute("TotalCorrectionChecksAmount", realText(correctionsTotal).c_str());
  counters->InsertEndChild(values);
  target().InsertEndChild(counters);
}

}  // namespace xml
