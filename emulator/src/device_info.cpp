/*
 * Lays out configuration and register state as JSON answers without changing either. info_data
 * draws on the configuration alone, state_data and fdstate_data on the register. fd_tag answers
 * one tag at a time, first from a table of registration texts and then from a few single values.
 */
#include "device_info.h"

#include <string>

namespace zemu {
namespace {

using nlohmann::json;

// That is 1095 days or 94608000 seconds; leap days are not counted.
constexpr std::int64_t kDriveLife = 3LL * 365 * 24 * 60 * 60;  // a 36-month fiscal drive

// Fiscal tags that the register answers with their registration data.
const std::pair<int, std::string Registration::*> kTextTags[] = {
    {1018, &Registration::company_inn},   {1037, &Registration::regnum},       {1041, &Registration::fd_number},
    {1048, &Registration::company_name},  {1009, &Registration::sale_address}, {1187, &Registration::sale_location},
    {1046, &Registration::ofd_name},      {1017, &Registration::ofd_inn},      {1060, &Registration::fns_site},
    {1117, &Registration::sender_email},  {1036, &Registration::automat_number},
};

}  // namespace

// Since these values come from the configuration, no shift or document operation changes them.
json info_data(const Config& config) {
  return {{"serial", config.serial},           {"version", config.version},
          {"build", config.build},             {"flash_bank", config.flash_bank},
          {"flash_size", config.flash_size},   {"goods_count", config.goods_count},
          {"boot_version", config.boot_version}, {"line_length", config.line_length}};
}

json state_data(const Register& r) {
  const Registration& g = r.registration;
  // The contexts are separate bits joined by OR: a registered drive with an open shift and no
  // document gives 0x300, and an open document makes it 0x700.
  int context = (r.drive.fiscal() ? kFiscalContext : 0) | (r.shift.open ? kShiftContext : 0) |
                (r.document.open ? kDocumentContext : 0);
  return {{"dev_context", context},          {"fd_mode", g.fd_mode},
          {"fd_ext_mode", g.fd_ext_mode},    {"agents", g.agents},
          {"taxcode", g.taxcode},            {"fd_number", g.fd_number},
          {"regnum", g.regnum},              {"company_name", g.company_name},
          {"company_inn", g.company_inn},    {"sale_address", g.sale_address},
          {"sale_location", g.sale_location}, {"ofd_name", g.ofd_name},
          {"ofd_inn", g.ofd_inn},            {"fns_site", g.fns_site},
          {"sender_email", g.sender_email},  {"automat_number", g.automat_number}};
}

// fd_expired is 0 while the drive has no first registration date; a date of 1700000000 gives
// 1794608000. fd_reg_left counts down from kMaxRegistrations, so it falls by one as fd_reg_count
// rises by one.
json fdstate_data(const Register& r) {
  const FiscalDrive& f = r.drive;
  return {{"fd_number", r.registration.fd_number},
          {"fd_last_date", f.last_date},
          {"fd_last_doc", f.last_doc},
          {"fd_flags", 0},
          {"fd_phase", f.phase},
          {"shift_id", r.shift.id},
          {"shift_doc_number", r.shift.doc_count},
          {"fd_shift_state", shift_state(r)},
          {"fd_waiting", f.waiting},
          {"fd_waiting_document", f.waiting_document},
          {"fd_waiting_date", f.waiting_date},
          {"fd_expired", f.first_reg_date ? f.first_reg_date + kDriveLife : 0},
          {"fd_reg_left", kMaxRegistrations - f.reg_count},
          {"fd_reg_count", f.reg_count},
          {"fd_reg_document", f.reg_document},
          {"fd_reg_date", f.reg_date},
          {"kkt_ffd_version", f.kkt_ffd_version},
          {"ffd_version", f.ffd_version},
          {"fd_error", r.flags.error ? 1 : 0},
          {"fd_fail", r.flags.fail ? 1 : 0},
          {"fd_overflow", r.flags.overflow ? 1 : 0},
          {"fd_date", r.clock.now()}};  // the register's clock
}

Outcome fd_tag(const Register& r, const Config& config, int tag) {
  // body starts as null and stays so unless a tag matches, which is how an unknown tag is told
  // apart below. An empty registration text is still a string, not null, so it is answered as "".
  json body;
  for (const auto& t : kTextTags)
    if (t.first == tag) body = r.registration.*t.second;
  // These tags come from the configuration, the drive or the shift, so the table of Registration
  // members cannot hold them; 1062 is a Registration member too, but a number instead of a text.
  if (tag == 1013) body = config.serial;
  if (tag == 1062) body = r.registration.taxcode;
  if (tag == 1040) body = r.drive.last_doc;
  if (tag == 1038) body = r.shift.id;
  if (body.is_null()) return failed(kBadParameters, "the register keeps no such tag");
  return done({{"fd_tag", tag}, {"body", body}});
}

}  // namespace zemu
