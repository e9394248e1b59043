// Opening and closing the shift, and the two reports.
#include "fiscal_documents.h"
#include "operations.h"
#include "reports_print.h"
#include "requests.h"

namespace zemu {

Outcome open_shift(Device& d, const nlohmann::json& request) {
  Register& r = d.reg;
  if (auto no = unless_fiscal(r)) return *no;
  if (auto no = if_document_open(r)) return *no;
  // A closed shift matches no case and goes on to be opened.
  switch (shift_state(r)) {
    case kShiftOpen: return failed(kShiftAlreadyOpen, "the shift is already open");
    case kShiftExpired: return failed(kShiftTooLong, "the open shift is 24 hours old or more: close it first");
  }
  // A fresh Shift zeroes the counters, deposits, withdrawals and receipt count; only the numbering
  // and the cash carry over.
  Shift next;
  next.id = r.shift.id + 1;
  next.open = true;
  next.opened_at = r.clock.now();
  next.cash = r.shift.cash;  // the drawer keeps its cash from shift to shift
  // Stored before printing, since the report takes its shift number from r.shift.
  r.shift = next;
  Issued issued = issue_fiscal_document(r, d.config, 0);
  print_shift_opened(d.tape, r, d.config, text_of(request, "user_name"), issued);
  return done(fiscal_data(r, issued));
}

Outcome close_shift(Device& d, const nlohmann::json& request) {
  Register& r = d.reg;
  if (auto no = unless_fiscal(r)) return *no;
  if (auto no = if_document_open(r)) return *no;
  // An expired shift passes this test; closing it is the way out that open_shift() asks for.
  if (shift_state(r) == kShiftClosed) return failed(kShiftAlreadyClosed, "the shift is already closed");
  // The counters stay until the next opening, so the closing report and later X reports can still
  // print them.
  r.shift.open = false;
  Issued issued = issue_fiscal_document(r, d.config, 0);
  print_shift_closed(d.tape, r, d.config, text_of(request, "user_name"), issued);
  return done(fiscal_data(r, issued));
}

// Allowed in every shift state: with the shift closed it shows the last one.
Outcome report_x(Device& d, const nlohmann::json&) {
  Register& r = d.reg;
  if (auto no = if_document_open(r)) return *no;
  print_x_report(d.tape, r, d.config);
  return done(status_data(r));
}

// Unlike report_x(), this issues a fiscal document, so it needs a registered drive.
Outcome report_state(Device& d, const nlohmann::json&) {
  Register& r = d.reg;
  if (auto no = unless_fiscal(r)) return *no;
  if (auto no = if_document_open(r)) return *no;
  Issued issued = issue_fiscal_document(r, d.config, 0);
  print_state_report(d.tape, r, d.config, issued);
  return done(fiscal_data(r, issued));
}

}  // namespace zemu
