// Registration, change of registration data and closing of the fiscal
// drive's archive.
#include "fiscal_documents.h"
#include "operations.h"
#include "reports_print.h"
#include "requests.h"
#include "vocabulary.h"

namespace zemu {
namespace {

using nlohmann::json;


// Request keys paired with the text members they fill; a text member without an entry here cannot
// be set by a request.
const std::pair<const char*, std::string Registration::*> kTexts[] = {
    {"company_name", &Registration::company_name}, {"company_inn", &Registration::company_inn},
    {"sale_address", &Registration::sale_address}, {"sale_location", &Registration::sale_location},
    {"ofd_name", &Registration::ofd_name},         {"ofd_inn", &Registration::ofd_inn},
    {"fns_site", &Registration::fns_site},         {"sender_email", &Registration::sender_email},
    {"automat_number", &Registration::automat_number}, {"regnum", &Registration::regnum},
    {"fd_number", &Registration::fd_number},
};

const std::pair<const char*, int Registration::*> kBytes[] = {
    {"taxcode", &Registration::taxcode},
    {"agents", &Registration::agents},
    {"fd_mode", &Registration::fd_mode},
    {"fd_ext_mode", &Registration::fd_ext_mode},
};

// The registration data after the request: keys it gives replace, the
// others stay. Empty reason when the result is acceptable.
Registration merged(const Registration& now, const json& request, std::string& problem) {
  Registration next = now;
  // A key given with an empty string clears its field; leaving the key out keeps the old value.
  for (const auto& t : kTexts)
    if (has_key(request, t.first)) next.*t.second = text_of(request, t.first);
  for (const auto& b : kBytes) {
    if (!has_key(request, b.first)) continue;
    // The fallback -1 lies outside the range, so a value that is no integer is refused just as 256
    // is.
    std::int64_t value = integer_of(request, b.first, -1);
    if (value < 0 || value > 255) problem = std::string(b.first) + " is not one byte";
    next.*b.second = static_cast<int>(value);
  }
  // Leaving here keeps an out-of-range value from being used and its message from being
  // overwritten by the checks below.
  if (!problem.empty()) return now;
  // These checks look at the merged result, so a change request may omit regnum when the register
  // already has one.
  if (next.taxcode == 0 || next.taxcode >= (1 << kMaxTaxation)) problem = "taxcode names no taxation system or an unknown one";
  else if (next.regnum.empty()) problem = "no regnum";
  else if (next.company_inn.empty()) problem = "no company_inn";
  return next;
}

}  // namespace

// Serves first registration and change alike, told apart by reg_reason. Every refusal comes before
// the first write to the register, which is why the drive and the merged data are prepared in
// copies.
Outcome registration(Device& d, const json& request) {
  Register& r = d.reg;
  bool change = has_key(request, "reg_reason");
  if (auto no = if_document_open(r)) return *no;
  if (auto no = if_shift_open(r)) return *no;
  if (change && !r.drive.fiscal()) return failed(kNotAllowed, "the register is not registered");
  if (!change && r.drive.fiscal()) return failed(kNotAllowed, "the register is registered already");
  if (change && integer_of(request, "reg_reason", -1) < 0) return failed(kBadParameters, "reg_reason is negative");
  FiscalDrive drive = r.drive;
  if (drive.phase == kPhaseArchiveClosed) {  // registering again means a new fiscal drive
    // The fresh drive has no registrations and a zero first_reg_date; only the two version fields
    // carry over.
    drive = FiscalDrive();
    drive.ffd_version = r.drive.ffd_version;
    drive.kkt_ffd_version = r.drive.kkt_ffd_version;
  }
  // A count of 29 still passes and becomes 30; at 30 the request is refused.
  if (drive.reg_count >= kMaxRegistrations) return failed(kNotAllowed, "the fiscal drive takes no more registrations");
  std::string problem;
  Registration next = merged(r.registration, request, problem);
  if (!problem.empty()) return failed(kBadParameters, problem);
  r.registration = next;
  r.drive = drive;
  r.drive.phase = kPhaseFiscal;
  ++r.drive.reg_count;
  // The document's number and date are known only after issuing, so the drive's registration
  // fields are filled in afterwards.
  Issued issued = issue_fiscal_document(r, d.config, 0);
  r.drive.reg_document = issued.number;
  r.drive.reg_date = issued.date;
  // Later changes leave the date of the first registration alone.
  if (r.drive.first_reg_date == 0) r.drive.first_reg_date = issued.date;
  print_registration_report(d.tape, r, d.config,
                            change ? "ОТЧЁТ ОБ ИЗМЕНЕНИИ ПАРАМЕТРОВ РЕГИСТРАЦИИ" : "ОТЧЁТ О РЕГИСТРАЦИИ", issued);
  return done(fiscal_data(r, issued));
}

Outcome close_archive(Device& d, const json&) {
  Register& r = d.reg;
  if (auto no = unless_fiscal(r)) return *no;
  if (auto no = if_document_open(r)) return *no;
  if (auto no = if_shift_open(r)) return *no;
  if (r.drive.waiting > 0) return failed(kNotAllowed, "documents wait for the data operator");
  Issued issued = issue_fiscal_document(r, d.config, 0);
  // With this phase fiscal() turns false, and registration() then starts over with a new drive.
  r.drive.phase = kPhaseArchiveClosed;
  print_registration_report(d.tape, r, d.config, "ОТЧЁТ О ЗАКРЫТИИ ФН", issued);
  return done(fiscal_data(r, issued));
}

}  // namespace zemu
