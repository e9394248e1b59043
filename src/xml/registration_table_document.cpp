/*
 * Fills the registration table returned to the host, one setter per attribute apart from the
 * flags, which are set together. Device values are turned into their document form on the way: bit
 * masks into comma lists, the two mode bytes into booleans, version codes into version texts. The
 * attribute names of the flags come from kRegistrationFlags, the table that also gives their
 * masks.
 */
#include "xml/registration_table_document.h"

#include <cstdint>

#include "xml/output_templates.h"
#include "xml/registration_flags.h"
#include "xml/value_forms.h"

namespace xml {

RegistrationTableDocument::RegistrationTableDocument()
    : OutputDocument(kRegistrationTableTemplate, false) {}

void RegistrationTableDocument::setKktSerialNumber(const std::string& v) { setText("KKTSerialNumber", v); }
void RegistrationTableDocument::setFirmwareVersion(const std::string& v) { setText("FirmwareVersion", v); }
// Bits 0 to 7 become a list of their numbers: 5 is written as "0,2".
void RegistrationTableDocument::setAgentTypes(std::uint32_t bits) { setText("AgentTypes", formatBitList(bits)); }
void RegistrationTableDocument::setFnSerialNumber(const std::string& v) { setText("FNSerialNumber", v); }
void RegistrationTableDocument::setKktNumber(const std::string& v) { setText("KKTNumber", v); }

// Clear bits are passed on as false, not skipped. With mode 0x05, IsEncrypted (0x01) and
// IsAutomatic (0x04) are true and the other Mode flags false. Bits that no row names are ignored.
void RegistrationTableDocument::setRegistrationFlags(std::uint32_t mode, std::uint32_t extendedMode) {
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
// The call must be qualified, because this one-argument setDateTime hides the two-argument one of
// the base.
void RegistrationTableDocument::setDateTime(std::int64_t seconds) {
  OutputDocument::setDateTime("DateTime", seconds);
}

// A code beyond the signed range names no version either.
void RegistrationTableDocument::setFfdVersionKkt(std::uint32_t code) {
  // Tested before the cast, which could otherwise turn the code into a negative number.
  if (code > INT32_MAX) return;
  if (const char* text = registerFfdText(static_cast<std::int32_t>(code))) setText("FFDVersionKKT", text);
}
void RegistrationTableDocument::setFfdVersionFn(std::uint32_t code) {
  if (code > INT32_MAX) return;
  // The drive has its own table: code 2 is "1.1" here but "1.0.5" for the register.
  if (const char* text = driveFfdText(static_cast<std::int32_t>(code))) setText("FFDVersionFN", text);
}

}  // namespace xml
