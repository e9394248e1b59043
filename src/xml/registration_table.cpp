/*
 * Reads a registration table from the root element's attributes and packs its flags back into the
 * device's mode bytes. Once the parser accepts the text, nothing later rejects it: missing texts
 * become empty, missing flags false, and a reason code without leading digits 0. The index into
 * flags links parse with modeByte, as both use it to look up kRegistrationFlags.
 */
#include "xml/registration_table.h"

#include <cctype>
#include <cstdint>

#include <tinyxml2.h>

#include "xml/value_forms.h"

namespace xml {

namespace {

struct TextField {
  const char* attribute;
  std::string RegistrationTable::*field;
};

// Member pointers let one loop fill all the strings; a new text attribute takes a row here and a
// member.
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

// A signed decimal from the start of the text (blanks, then a sign allowed);
// 0 when there are no digits or the number leaves the 32-bit range.
std::int32_t leadingInteger(const char* text) {
  if (!text) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Tested after each digit, so a long run of digits cannot overflow the 64-bit value. The limit
    // is one above INT32_MAX to let -2147483648 through; the same digits without a minus are
    // refused below.
    if (value > INT64_C(2147483648)) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace

RegistrationTable RegistrationTable::parse(const std::string& text) {
  RegistrationTable table;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return table;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root) return table;
  table.readable = true;
  for (const TextField& f : kTextFields) table.*(f.field) = attributeText(*root, f.attribute);
  // Characters after the digits are ignored: "12abc" gives 12.
  table.registrationReasonCode = leadingInteger(root->Attribute("RegistrationReasonCode"));
  for (std::size_t i = 0; i < table.flags.size(); ++i)
    table.flags[i] = attributeBool(*root, kRegistrationFlags[i].attribute);
  return table;
}

std::uint8_t RegistrationTable::modeByte(ModeByte byte) const {
  std::uint8_t value = 0;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] && kRegistrationFlags[i].byte == byte)
      value = static_cast<std::uint8_t>(value | kRegistrationFlags[i].mask);
  return value;
}

}  // namespace xml
