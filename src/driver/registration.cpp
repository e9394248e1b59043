// The register's registration data, and registering, re-registering and
// closing the fiscal drive's archive.
#include <optional>
#include <string>

#include "codes/result_codes.h"
#include "device/keys.h"
#include "device/request.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/answer_read.h"
#include "driver/registration.h"
#include "xml/output_documents.h"
#include "xml/parameter_documents.h"
#include "xml/value_forms.h"
#include "zlog/log.h"

namespace driver {

namespace {

constexpr uint32_t kFiscalContext = 0x100;

enum OperationType : int64_t { kRegister = 1, kChangeRegistration = 2, kCloseArchive = 3 };

// Registration texts, each sent only when the table has it.
struct RegistrationText {
  device::KeyId key;
  std::string xml::RegistrationTable::*field;
};
constexpr RegistrationText kRegistrationTexts[] = {
    {device::key::company_name, &xml::RegistrationTable::companyName},
    {device::key::sale_address, &xml::RegistrationTable::saleAddress},
    {device::key::sale_location, &xml::RegistrationTable::saleLocation},
    {device::key::ofd_name, &xml::RegistrationTable::ofdCompany},
    {device::key::fns_site, &xml::RegistrationTable::fnsUrl},
    {device::key::regnum, &xml::RegistrationTable::kktNumber},
    {device::key::fd_drive_serial, &xml::RegistrationTable::fnSerialNumber},
    {device::key::company_inn, &xml::RegistrationTable::inn},
    {device::key::automat_number, &xml::RegistrationTable::automaticNumber},
    {device::key::ofd_inn, &xml::RegistrationTable::ofdCompanyInn},
    {device::key::sender_email, &xml::RegistrationTable::senderEmail},
};

// The registration keys of types 1 and 2; false when a bit list has a piece
// that names no bit.
bool addRegistration(device::Request& request, const xml::RegistrationTable& table,
                     int64_t type) {
  const xml::BitList taxation = xml::parseBitList(table.taxationSystems);
  const xml::BitList agents = xml::parseBitList(table.agentTypes);
  if (!taxation.wellFormed || !agents.wellFormed) return false;
  for (const RegistrationText& t : kRegistrationTexts) request.setIfNotEmpty(t.key, table.*t.field);
  if (type == kChangeRegistration) request.set(device::key::reg_reason, table.registrationReasonCode);
  request.set(device::key::taxcode, taxation.mask);
  request.set(device::key::agents, agents.mask);
  request.set(device::key::fd_mode, table.modeByte(xml::ModeByte::Mode));
  request.set(device::key::fd_ext_mode, table.modeByte(xml::ModeByte::Extended));
  return true;
}

// The three reads of GetDataKKT into its document.
Code readDataKKT(Connection& c, std::string& text) {
  xml::RegistrationTableDocument doc;
  // The three reads, each into its record; the first that fails ends them.
  const auto read = [&c](auto& record, device::Reply (device::ZelvarIntf::*get)(std::int32_t)) {
    return readAnswer(record, device::use::registrationData, c.noted(((*c.intf).*get)(c.deviceHandle)));
  };
  device::ZelvarResponseGetInfo info;
  device::ZelvarResponseGetState state;
  device::ZelvarResponseGetFdState fdState;
  if (const Code code = read(info, &device::ZelvarIntf::getInfo)) return code;
  if (const Code code = read(state, &device::ZelvarIntf::getState)) return code;
  if (const Code code = read(fdState, &device::ZelvarIntf::getFdState)) return code;

  doc.setKktSerialNumber(info.serial.value);
  doc.setFirmwareVersion(info.version.value);
  doc.setAgentTypes(state.agents.value);
  doc.setFnSerialNumber(state.fd_drive_serial.value);
  doc.setKktNumber(state.regnum.value);
  doc.setRegistrationFlags(state.fd_mode.value, state.fd_ext_mode.value);
  doc.setTaxationSystems(state.taxcode.value);
  doc.setFiscal((state.dev_context.value & kFiscalContext) != 0);
  doc.setCompanyName(state.company_name.value);
  doc.setInn(state.company_inn.value);
  doc.setSaleAddress(state.sale_address.value);
  doc.setSaleLocation(state.sale_location.value);
  doc.setOfdCompany(state.ofd_name.value);
  doc.setOfdCompanyInn(state.ofd_inn.value);
  doc.setFnsUrl(state.fns_site.value);
  doc.setSenderEmail(state.sender_email.value);
  doc.setAutomaticNumber(state.automat_number.value);
  doc.setDocumentNumber(fdState.fd_reg_document.value);
  doc.setDateTime(fdState.fd_reg_date.value);
  doc.setFfdVersionKkt(fdState.kkt_ffd_version.value);
  doc.setFfdVersionFn(fdState.ffd_version.value);
  text = doc.toText();
  return codes::kOk;
}

}  // namespace

Result<std::string> getDataKKT(Connection& c, const Text& id) {
  if (const Code code = admit(c, id)) return {code};
  Result<std::string> done;
  done.code = onConnection(c, [&] { return readDataKKT(c, done.value); });
  return done;
}

Code operationFDrive(Connection& c, const Text& id, const Input<int64_t>& type, const Text& table) {
  if (const Code code = admit(c, id)) return code;
  if (const Code code = need(type)) return code;
  ZLOG(type.value);
  if (const Code code = need(table)) return code;
  ZLOG(table.value);

  // A table that does not read would register with all-zero data.
  const xml::RegistrationTable registration = xml::RegistrationTable::parse(table.value);
  if (!registration.readable) return codes::kInputParametersError;
  device::Request request;
  request.setIfNotEmpty(device::key::user_name, registration.cashierName);
  request.setIfNotEmpty(device::key::user_inn, registration.cashierInn);

  if (type.value == kRegister || type.value == kChangeRegistration) {
    if (!addRegistration(request, registration, type.value)) return codes::kInputParametersError;
    const std::string text = request.text();
    return onConnection(c, [&] { return c.noted(c.intf->callTask(c.deviceHandle, device::kFremuRegistration, text)).code; });
  }
  if (type.value == kCloseArchive) {
    const std::string text = request.text();
    ZLOG(text);
    return onConnection(c, [&] { return c.noted(c.intf->callTask(c.deviceHandle, device::kFremuCloseArchive, text)).code; });
  }
  return codes::kInputParametersError;
}

}  // namespace driver
