/*
 * Builds the XML texts the driver hands to its host, using tinyxml2. A result document parses a
 * fixed template and keeps hold of one element in it; the setters turn their values into text and
 * write them there as attributes, which come out in the order they were first set. The texts with
 * which the driver describes itself are built in a document local to the call. Both ways end in
 * the same compact printer, which escapes attribute values so that a parser gives back the same
 * characters.
 */
#include "xml/output_documents.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "xml/parameter_documents.h"
#include "xml/value_forms.h"

namespace xml {

namespace {

// Pairs a character with the reference that replaces it in an attribute value. `c` is a single
// byte, so the table can hold only ASCII characters.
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

// Null means the character is written as it is. The bytes of a multi-byte UTF-8 character are all
// 0x80 or above and match no entry, so looking at one byte at a time cannot cut such a character
// apart.
const char* escapeOf(char c) {
  for (const Escape& e : kAttributeEscapes)
    if (e.c == c) return e.text;
  return nullptr;
}

// tinyxml2's compact printer with attribute values escaped as above.
class CompactPrinter : public tinyxml2::XMLPrinter {
 public:
  // Without a file the output gathers in memory, where printCompact fetches it.
  CompactPrinter() : XMLPrinter(nullptr, true) {}

  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
    // OpenElement writes the bracket and the name but leaves the start tag open; the printer
    // closes it when a child or the end of the element follows. The attributes must therefore be
    // written right after this call.
    OpenElement(element.Name(), true);
    for (; attribute; attribute = attribute->Next()) {
      Putc(' ');
      Write(attribute->Name());
      Write("=\"");
      writeValue(attribute->Value());
      Putc('"');
    }
    // True lets the walk go on into the element's children; false would drop the nested elements
    // from the output.
    return true;
  }
  using XMLPrinter::VisitEnter;

 private:
  // `run` marks the start of what is not yet written, so plain stretches go out in one piece. For
  // a"b the loop writes a, then the reference for the quote, and moves `run` to b; the last Write
  // puts out that rest, which may be empty.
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

// A document printed compactly: no line breaks or indentation.
std::string printCompact(const tinyxml2::XMLDocument& doc) {
  CompactPrinter printer;
  doc.Print(&printer);
  // CStrSize counts the terminating zero, so one is taken off. The test keeps a size of 0 from
  // becoming -1, which size_t would turn into a huge length.
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// The fixed texts the result documents start from.
constexpr char kOutputParametersTemplate[] =
    R"(<?xml version="1.0" encoding="UTF-8"?><OutputParameters><Parameters/></OutputParameters>)";
constexpr char kRegistrationTableTemplate[] =
    R"(<?xml version="1.0" encoding="UTF-8"?><Parameters/>)";

}  // namespace

// `target_` points into the tree that `doc_` owns and is valid only as long as it. In the receipt
// and shift template the root is OutputParameters, and the step down reaches its Parameters child;
// the registration template is a lone root that takes the attributes itself. A template that did
// not parse would leave no root to step down from.
OutputDocument::OutputDocument(const char* templateText, bool underRoot)
    : doc_(new tinyxml2::XMLDocument) {
  doc_->Parse(templateText);
  target_ = doc_->RootElement();
  if (underRoot) target_ = target_->FirstChildElement();
}

// Defined here because the header only forward-declares XMLDocument, and unique_ptr needs the full
// type to delete it.
OutputDocument::~OutputDocument() = default;

std::string OutputDocument::toText() const { return printCompact(*doc_); }

void OutputDocument::setText(const char* name, const std::string& value) {
  // A device text may hold what XML cannot carry; the host must still parse it.
  target_->SetAttribute(name, xmlCharacters(value).c_str());
}

void OutputDocument::setBool(const char* name, bool value) {
  target_->SetAttribute(name, boolText(value));
}

void OutputDocument::setSigned(const char* name, std::int32_t value) {
  // SetAttribute copies the characters, so the temporary string may end with the statement; the
  // other writers rely on this too.
  target_->SetAttribute(name, signedText(value).c_str());
}

void OutputDocument::setUnsigned(const char* name, std::uint32_t value) {
  target_->SetAttribute(name, unsignedText(value).c_str());
}

void OutputDocument::setReal(const char* name, double value) {
  target_->SetAttribute(name, realText(value).c_str());
}

// A time that formatDateTime cannot convert still writes the attribute, holding the empty date.
void OutputDocument::setDateTime(const char* name, std::int64_t seconds) {
  target_->SetAttribute(name, formatDateTime(seconds).c_str());
}

ReceiptOutputDocument::ReceiptOutputDocument() : OutputDocument(kOutputParametersTemplate, true) {}

void ReceiptOutputDocument::setCheckNumber(std::uint32_t n) { setUnsigned("CheckNumber", n); }
void ReceiptOutputDocument::setShiftNumber(std::uint32_t n) { setUnsigned("ShiftNumber", n); }
void ReceiptOutputDocument::setFiscalSign(std::uint32_t n) { setUnsigned("FiscalSign", n); }
// This one-argument method hides the inherited two-argument one of the same name, so the call
// inside must name the base class. The other documents' setDateTime methods need the same.
void ReceiptOutputDocument::setDateTime(std::int64_t seconds) {
  OutputDocument::setDateTime("DateTime", seconds);
}

ShiftOutputDocument::ShiftOutputDocument() : OutputDocument(kOutputParametersTemplate, true) {}

void ShiftOutputDocument::setDateTime(std::int64_t seconds) {
  OutputDocument::setDateTime("DateTime", seconds);
}
void ShiftOutputDocument::setShiftNumber(std::uint32_t n) { setUnsigned("ShiftNumber", n); }
// Written signed, unlike the counters and numbers around it, so a negative state would keep its
// minus.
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

// Each call appends a new element and nothing is merged: a second call with the same type gives a
// second element. Type 1 gives CountersOperationType1 inside the target Parameters, with a
// Parameters child of its own that carries the four values.
void ShiftOutputDocument::addCounters(int type, std::uint32_t checkCount, double checksTotal,
                                      std::uint32_t correctionCount, double correctionsTotal) {
  tinyxml2::XMLDocument& doc = document();
  // The new elements must come from the document that holds the target, as tinyxml2 does not
  // insert nodes of another one. That document owns their memory, so nothing is deleted here.
  tinyxml2::XMLElement* counters =
      doc.NewElement(("CountersOperationType" + std::to_string(type)).c_str());
  tinyxml2::XMLElement* values = doc.NewElement("Parameters");
  values->SetAttribute("CheckCount", unsignedText(checkCount).c_str());
  values->SetAttribute("TotalChecksAmount", realText(checksTotal).c_str());
  values->SetAttribute("CorrectionCheckCount", unsignedText(correctionCount).c_str());
  values->SetAttribute("TotalCorrectionChecksAmount", realText(correctionsTotal).c_str());
  counters->InsertEndChild(values);
  target().InsertEndChild(counters);
}

RegistrationTableDocument::RegistrationTableDocument()
    : OutputDocument(kRegistrationTableTemplate, false) {}

void RegistrationTableDocument::setKktSerialNumber(const std::string& v) { setText("KKTSerialNumber", v); }
void RegistrationTableDocument::setFirmwareVersion(const std::string& v) { setText("FirmwareVersion", v); }
void RegistrationTableDocument::setAgentTypes(std::uint32_t bits) { setText("AgentTypes", formatBitList(bits)); }
void RegistrationTableDocument::setFnSerialNumber(const std::string& v) { setText("FNSerialNumber", v); }
void RegistrationTableDocument::setKktNumber(const std::string& v) { setText("KKTNumber", v); }

void RegistrationTableDocument::setRegistrationFlags(std::uint32_t mode, std::uint32_t extendedMode) {
  // Each flag in the table is written as true or false, so a clear bit still gives an attribute.
  // With a mode of 5, a mode flag with mask 4 gives 5 & 4 = 4, hence true; one with mask 2 gives
  // 0, hence false.
  for (const RegistrationFlag& flag : kRegistrationFlags) {
    const std::uint32_t byte = flag.byte == ModeByte::Mode ? mode : extendedMode;
    setBool(flag.attribute, (byte & flag.mask) != 0);
  }
}

void RegistrationTableDocument::setTaxationSystems(std::uint32_t bits) {
  setText("TaxationSystems", formatBitList(bits));
}
void RegistrationTableDocument::setFiscal(bool v) { setBool("Fiscal", v); }
void RegistrationTableDocument::setCompanyName(const std::string& v) { setText("CompanyName", v); }
void RegistrationTableDocument::setInn(const std::string& v) { setText("INN", v); }
void RegistrationTableDocument::setSaleAddress(const std::string& v) { setText("SaleAddress", v); }
void RegistrationTableDocument::setSaleLocation(const std::string& v) { setText("SaleLocation", v); }
void RegistrationTableDocument::setOfdCompany(const std::string& v) { setText("OFDCompany", v); }
void RegistrationTableDocument::setOfdCompanyInn(const std::string& v) { setText("OFDCompanyINN", v); }
void RegistrationTableDocument::setFnsUrl(const std::string& v) { setText("FNSURL", v); }
void RegistrationTableDocument::setSenderEmail(const std::string& v) { setText("SenderEmail", v); }
void RegistrationTableDocument::setAutomaticNumber(const std::string& v) { setText("AutomaticNumber", v); }
void RegistrationTableDocument::setDocumentNumber(std::uint32_t n) { setUnsigned("DocumentNumber", n); }
void RegistrationTableDocument::setDateTime(std::int64_t seconds) {
  OutputDocument::setDateTime("DateTime", seconds);
}

// A code beyond the signed range names no version either.
void RegistrationTableDocument::setFfdVersionKkt(std::uint32_t code) {
  // Tested before the cast, which could make such a code negative. Leaving here, or getting null
  // from the lookup, keeps the attribute as it was: absent, or with the value of an earlier call.
  if (code > INT32_MAX) return;
  if (const char* text = registerFfdText(static_cast<std::int32_t>(code))) setText("FFDVersionKKT", text);
}
void RegistrationTableDocument::setFfdVersionFn(std::uint32_t code) {
  if (code > INT32_MAX) return;
  // These codes have a lookup of their own, so the same number may give another text than in
  // setFfdVersionKkt.
  if (const char* text = driveFfdText(static_cast<std::int32_t>(code))) setText("FFDVersionFN", text);
}

std::string driverDescriptionXml(const DriverDescription& d) {
  tinyxml2::XMLDocument doc;
  doc.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><DriverDescription/>)");
  tinyxml2::XMLElement* root = doc.RootElement();
  root->SetAttribute("IntegrationComponent", "true");
  root->SetAttribute("Name", d.name.c_str());
  root->SetAttribute("Description", d.description.c_str());
  root->SetAttribute("EquipmentType", "ККТ");
  root->SetAttribute("MainDriverInstalled", boolText(d.mainDriverInstalled));
  root->SetAttribute("DriverVersion", d.driverVersion.c_str());
  root->SetAttribute("IntegrationComponentVersion", d.componentVersion.c_str());
  root->SetAttribute("DownloadURL", d.downloadUrl.c_str());
  root->SetAttribute("LogIsEnabled", boolText(d.logEnabled));
  root->SetAttribute("LogPath", d.logPath.c_str());
  return printCompact(doc);
}

std::string settingsXml(const SettingsCaptions& captions) {
  tinyxml2::XMLDocument doc;
  doc.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><Settings/>)");
  // NewElement only creates a node; it is printed once it has been inserted under the root. The
  // result nests Page, Group and two Parameter elements, with Serial before Ipaddr because it is
  // inserted first.
  tinyxml2::XMLElement* page = doc.NewElement("Page");
  page->SetAttribute("Caption", captions.page.c_str());
  tinyxml2::XMLElement* group = doc.NewElement("Group");
  group->SetAttribute("Caption", captions.group.c_str());
  tinyxml2::XMLElement* serial = doc.NewElement("Parameter");
  serial->SetAttribute("Name", "Serial");
  serial->SetAttribute("Caption", captions.serial.c_str());
  tinyxml2::XMLElement* ip = doc.NewElement("Parameter");
  ip->SetAttribute("Name", "Ipaddr");
  ip->SetAttribute("Caption", captions.ipAddress.c_str());
  group->InsertEndChild(serial);
  group->InsertEndChild(ip);
  page->InsertEndChild(group);
  doc.RootElement()->InsertEndChild(page);
  return printCompact(doc);
}

// Nothing is inserted, so the root prints as one empty element after the declaration.
std::string actionsXml() {
  tinyxml2::XMLDocument doc;
  doc.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><Actions/>)");
  return printCompact(doc);
}

}  // namespace xml
