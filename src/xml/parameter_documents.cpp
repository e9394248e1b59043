/*
 * Turns two of the host's XML texts into plain structs. Each parse starts from a struct of
 * defaults, and a text it rejects returns those defaults instead of an error. The registration
 * fields are driven by two tables, one pairing attributes with string members and one pairing
 * attributes with bits of a mode byte; modeByte reads the second table again to pack the flags.
 * Elements belong to the local document, so their values are copied into the result before it is
 * destroyed.
 */
#include "xml/parameter_documents.h"

#include <cstdint>

#include <tinyxml2.h>

#include "xml/package_reading.h"
#include "xml/value_forms.h"

namespace xml {

OperationParameters OperationParameters::parse(const std::string& text) {
  OperationParameters result;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return result;
  const tinyxml2::XMLElement* root = doc.RootElement();
  const tinyxml2::XMLElement* values = root ? root->FirstChildElement("Parameters") : nullptr;
  // A root without this child counts like an unreadable text. Further Parameters siblings are not
  // looked at.
  if (!values) return result;
  result.cashierName = attributeText(*values, "CashierName");
  result.cashierInn = attributeText(*values, "CashierINN");
  return result;
}

// Entry i describes flags[i], so reordering the rows changes what a stored index means. Within one
// byte the masks are distinct: IsOffline with IsAutomatic gives 0x02 | 0x04 = 0x06 in Mode.
const RegistrationFlag kRegistrationFlags[10] = {
    {"IsOffline", ModeByte::Mode, 0x02},
    {"IsEncrypted", ModeByte::Mode, 0x01},
    {"IsService", ModeByte::Mode, 0x08},
    {"IsExcisable", ModeByte::Extended, 0x02},
    {"IsGambling", ModeByte::Extended, 0x04},
    {"IsLottery", ModeByte::Extended, 0x08},
    {"BSOSing", ModeByte::Mode, 0x10},
    {"IsOnlineOnly", ModeByte::Mode, 0x20},
    {"IsAutomaticPrinter", ModeByte::Extended, 0x01},
    {"IsAutomatic", ModeByte::Mode, 0x04},
};

namespace {

struct TextField {
  const char* attribute;
  std::string RegistrationTable::*field;
};

constexpr TextField kTextFields[] = {
    {"KKTNumber", &RegistrationTable::kktNumber},
    {"FNSerialNumber", &RegistrationTable::fnSerialNumber},
    {"CompanyName", &RegistrationTable::companyName},
    {"INN", &RegistrationTable::inn},
    {"SaleAddress", &RegistrationTable::saleAddress},
    {"SaleLocation", &RegistrationTable::saleLocation},
    {"TaxationSystems", &RegistrationTable::taxationSystems},
    {"AgentTypes", &RegistrationTable::agentTypes},
    {"OFDCompany", &RegistrationTable::ofdCompany},
    {"OFDCompanyINN", &RegistrationTable::ofdCompanyInn},
    {"FNSURL", &RegistrationTable::fnsUrl},
    {"SenderEmail", &RegistrationTable::senderEmail},
    {"AutomaticNumber", &RegistrationTable::automaticNumber},
    {"CashierName", &RegistrationTable::cashierName},
    {"CashierINN", &RegistrationTable::cashierInn},
};

}  // namespace

RegistrationTable RegistrationTable::parse(const std::string& text) {
  RegistrationTable table;
  tinyxml2::XMLDocument doc;
  const tinyxml2::XMLElement* root = parseRoot(doc, text);
  if (!root) return table;
  // A reason code that is not entirely a number would register another
  // reason: the table is unreadable and keeps nothing of the text.
  if (readInteger(root->Attribute("RegistrationReasonCode"), table.registrationReasonCode) ==
      NumberText::Malformed)
    return RegistrationTable();
  for (const TextField& f : kTextFields) table.*(f.field) = attributeText(*root, f.attribute);
  for (std::size_t i = 0; i < table.flags.size(); ++i)
    table.flags[i] = attributeBool(*root, kRegistrationFlags[i].attribute);
  // Set last, so both early returns hand back a table that is still marked unreadable.
  table.readable = true;
  return table;
}

// Flags carried by the other byte are skipped, so a caller that needs both bytes asks twice.
std::uint8_t RegistrationTable::modeByte(ModeByte byte) const {
  std::uint8_t value = 0;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] && kRegistrationFlags[i].byte == byte)
      value = static_cast<std::uint8_t>(value | kRegistrationFlags[i].mask);
  return value;
}

}  // namespace xml
