#include "state_file.h"

#include "platform.h"

namespace zemu {

using nlohmann::json;

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RegisterClock, standing, value)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Registration, fd_number, regnum, company_name, company_inn,
                                                sale_address, sale_location, ofd_name, ofd_inn, fns_site,
                                                sender_email, automat_number, taxcode, agents, fd_mode, fd_ext_mode)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FiscalDrive, phase, last_doc, last_date, reg_count, reg_document,
                                                reg_date, first_reg_date, waiting, waiting_document, waiting_date,
                                                ffd_version, kkt_ffd_version)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Counter, count, total)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Shift, id, open, opened_at, doc_count, cash, counters, deposits,
                                                withdrawals)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Position, name, intcode, mark_type, gtin, mark_serial, price, quant,
                                                amount, discount, tax_value, tax_id, dept_id, payment_method,
                                                item_attr, agent)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DocLine, text_type, text, position)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Document, open, kind, taxcode, cashier, cashier_inn, client_name,
                                                client_inn, client_contact, correction_kind, correction_date,
                                                correction_document, correction_description, lines, total, positions,
                                                opener)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Links, next_handle, restarts)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Register, registration, drive, shift, document, clock, links)

namespace {
constexpr const char* kFormat = "zelvar3-emulator-state/1";
}

bool load_state(const std::string& path, Register& r) {
  std::string text;
  if (!read_file(path, text)) return false;
  // With exceptions turned off, broken text gives a discarded value, which is not an object.
  json j = json::parse(text, nullptr, false);
  // The object test comes first because value() throws on anything else.
  if (!j.is_object() || j.value("format", "") != kFormat || !j.contains("register")) return false;
  try {
    // The new Register is complete before it is assigned, so a failed conversion leaves r as it
    // was. Success also resets r.flags, which the file does not hold.
    r = j.at("register").get<Register>();
  } catch (const json::exception&) {
    return false;
  }
  return true;
}

bool save_state(const std::string& path, const Register& r, bool links) {
  json j = {{"format", kFormat}, {"register", r}};
  if (!links) j["register"].erase("links");
  return replace_file(path, j.dump(2));
}

}  // namespace zemu
