// Receipts, correction receipts, deposits and withdrawals: open, fill,
// close with payments, cancel.
#include "documents_print.h"
#include "fiscal_documents.h"
#include "money.h"
#include "operations.h"
#include "requests.h"
#include "vocabulary.h"

namespace zemu {
namespace {

using nlohmann::json;

// Reads the running count and total, so callers apply their change first. Closing resets the
// document, which is why the closing answers use status_data or fiscal_data instead.
json document_data(const Register& r) {
  return {{"doc_kind", r.document.kind}, {"position", r.document.positions}, {"check_total", r.document.total}};
}

// A document must be open, by this connection, and the shift may not have
// run out under it.
Refusal unless_document_works(const Device& d) {
  const Register& r = d.reg;
  if (!r.document.open) return failed(kNotAllowed, "no document is open");
  if (r.document.opener != d.connection) return failed(kNotAllowed, "another connection's document is open");
  if (shift_state(r) == kShiftExpired) return failed(kShiftTooLong, "the shift is open for 24 hours or more");
  return std::nullopt;
}

// System n is bit n-1 of the mask: a mask of 5 admits 1 and 3 but refuses 2. The range test comes
// first so that the shift count is never negative.
bool taxation_registered(const Register& r, std::int64_t taxcode) {
  return taxcode >= 1 && taxcode <= kMaxTaxation && (r.registration.taxcode & (1 << (taxcode - 1))) != 0;
}

// Closes a deposit or withdrawal. Every check comes before the first change, so a refusal leaves
// the drawer, the counters and the open document as they were.
Outcome close_cash_document(Device& d, const DocKind& kind, const Payments& paid) {
  Register& r = d.reg;
  if (paid.credit || paid.postpay || paid.prepay || paid.otherpay)
    return failed(kPaymentError, "a deposit or withdrawal takes cash only");
  if (paid.cash <= 0) return failed(kPaymentError, "the amount must be above 0");
  if (kind.cash_sign < 0 && paid.cash > r.shift.cash) return failed(kNotEnoughMoney, "not enough cash in the drawer");
  Counter& counter = kind.cash_sign > 0 ? r.shift.deposits : r.shift.withdrawals;
  // Both sums go into locals first, so an overflow in either changes nothing. With a cash_sign of
  // -1, withdrawing 500 from 2000 leaves 1500 in the drawer and adds 500 to the withdrawals total.
  std::int64_t cash, counted;
  if (!add_checked(r.shift.cash, kind.cash_sign * paid.cash, cash) || !add_checked(counter.total, paid.cash, counted))
    return failed(kBadParameters, "the amount is too large");
  ++counter.count;
  counter.total = counted;
  r.shift.cash = cash;
  // Printing comes before the reset, while r still holds the document.
  print_cash_document(d.tape, r, d.config, paid.cash);
  r.document = Document();
  return done(status_data(r));
}

// Checks the payments, updates the shift, issues the fiscal document, prints it and clears the
// open document, in that order. paid is a copy because the change is filled in here for the
// printed receipt.
Outcome close_receipt(Device& d, const DocKind& kind, Payments paid) {
  Register& r = d.reg;
  Document& doc = r.document;
  std::int64_t noncash = 0, total_paid = 0;
  // The chain stops at the first sum that does not fit. noncash gathers the four non-cash kinds,
  // and cash is added last to give total_paid.
  bool fits = add_checked(paid.credit, paid.postpay, noncash) && add_checked(noncash, paid.prepay, noncash) &&
              add_checked(noncash, paid.otherpay, noncash) && add_checked(noncash, paid.cash, total_paid);
  if (!fits) return failed(kPaymentError, "the payments are too large");
  std::int64_t total = doc.total;
  // Without positions, a correction takes what was paid as its total. The two checks below then
  // pass by themselves and the change comes to 0.
  if (doc.positions == 0) {
    if (!kind.correction) return failed(kNotAllowed, "a receipt needs at least one position");
    total = total_paid;  // a correction by its totals alone
  }
  // Change is paid out in cash only, so non-cash payments may not go above the total even when the
  // sum would cover it.
  if (noncash > total) return failed(kPaymentError, "non-cash payments exceed the total");
  if (total_paid < total) return failed(kPaymentError, "the payments do not cover the total");
  // For a total of 1000 paid with 300 credit and 1000 cash, total_paid is 1300, the change 300 and
  // the cash that stays in the drawer 700.
  paid.change = total_paid - total;
  std::int64_t cash_moved = paid.cash - paid.change;
  // Matters only for kinds that pay money out; the drawer must hold the cash part, while non-cash
  // parts do not touch it.
  if (kind.cash_sign < 0 && cash_moved > r.shift.cash) return failed(kNotEnoughMoney, "not enough cash in the drawer");
  Counter& counter = r.shift.counters[kind.counter];
  std::int64_t counted, cash;
  // Last point of refusal: both new sums are known to fit before the shift is changed below.
  if (!add_checked(counter.total, total, counted) || !add_checked(r.shift.cash, kind.cash_sign * cash_moved, cash))
    return failed(kBadParameters, "the shift totals overflow");
  ++counter.count;
  counter.total = counted;
  r.shift.cash = cash;
  ++r.shift.doc_count;
  doc.total = total;
  // Follows the shift update, and its number, sign and date are needed both for the printed
  // receipt and for the answer.
  Issued issued = issue_fiscal_document(r, d.config, total);
  print_receipt(d.tape, r, d.config, paid, issued);
  // The answer after this line reads the shift and issued, not the document, so the document can
  // be cleared first.
  r.document = Document();
  return done(fiscal_data(r, issued));
}

}  // namespace

Outcome open_doc(Device& d, const json& request) {
  Register& r = d.reg;
  if (auto no = unless_fiscal(r)) return *no;
  if (r.document.open && r.document.opener != d.connection)
    return failed(kNotAllowed, "another connection's document is open");
  if (auto no = if_document_open(r)) return *no;
  if (auto no = unless_shift_works(r)) return *no;
  const DocKind* kind = find_doc_kind(static_cast<int>(integer_of(request, "doc_kind", -1)));
  if (!kind) return failed(kBadParameters, "unknown doc_kind");
  Document doc;
  doc.open = true;
  doc.opener = d.connection;
  doc.kind = kind->code;
  doc.cashier = text_of(request, "user_name");
  doc.cashier_inn = text_of(request, "user_inn");
  doc.client_name = text_of(request, "client_name");
  doc.client_inn = text_of(request, "client_inn");
  doc.client_contact = text_of(request, "client_contact");
  if (is_receipt(*kind)) {
    std::int64_t taxcode = integer_of(request, "taxcode", 0);
    if (!taxation_registered(r, taxcode)) return failed(kBadParameters, "taxcode names no registered taxation system");
    doc.taxcode = static_cast<int>(taxcode);
  }
  if (kind->correction) {
    std::int64_t correction_kind = integer_of(request, "correction_kind", 0);
    if (correction_kind != 0 && correction_kind != 1) return failed(kBadParameters, "correction_kind is not 0 or 1");
    doc.correction_kind = static_cast<int>(correction_kind);
    doc.correction_date = integer_of(request, "correction_date", 0);
    doc.correction_document = text_of(request, "correction_document");
    doc.correction_description = text_of(request, "correction_description");
  }
  r.document = doc;
  return done(document_data(r));
}

Outcome add_item(Device& d, const json& request) {
  Register& r = d.reg;
  if (auto no = unless_document_works(d)) return *no;
  if (!is_receipt(*find_doc_kind(r.document.kind))) return failed(kNotAllowed, "a cash document takes no positions");
  Position p;
  p.name = text_of(request, "name");
  p.intcode = text_of(request, "intcode");
  p.mark_type = text_of(request, "mark_type");
  p.gtin = text_of(request, "gtin");
  p.mark_serial = text_of(request, "mark_serial");
  p.price = integer_of(request, "price");
  p.quant = integer_of(request, "quant");
  p.discount = integer_of(request, "item_disc_abs");
  p.tax_value = integer_of(request, "tax_value");
  std::int64_t tax_id = integer_of(request, "tax_id", 0), dept_id = integer_of(request, "dept_id", 0);
  if (p.quant <= 0) return failed(kBadParameters, "quant must be above 0");
  if (p.price < 0 || p.discount < 0 || p.tax_value < 0) return failed(kBadParameters, "a negative amount");
  if (tax_id < 1 || tax_id > kMaxTaxId) return failed(kBadParameters, "unknown tax_id");
  if (dept_id < 0 || dept_id > kMaxDepartment) return failed(kBadParameters, "dept_id is not 0 to 16");
  p.tax_id = static_cast<int>(tax_id);
  p.dept_id = static_cast<int>(dept_id);
  p.payment_method = static_cast<int>(integer_of(request, "payment_method"));
  p.item_attr = static_cast<int>(integer_of(request, "item_attr"));
  std::int64_t total;
  if (!position_amount(p.price, p.quant, p.amount)) return failed(kBadParameters, "the amount is too large");
  if (p.discount > p.amount) return failed(kBadParameters, "the discount exceeds the amount");
  if (!add_checked(r.document.total, p.amount - p.discount, total))
    return failed(kBadParameters, "the total is too large");
  DocLine line;
  line.text_type = 0;
  line.position = p;
  r.document.lines.push_back(line);
  r.document.total = total;
  ++r.document.positions;
  return done(document_data(r));
}

Outcome add_text(Device& d, const json& request) {
  Register& r = d.reg;
  if (auto no = unless_document_works(d)) return *no;
  DocLine line;
  line.text_type = static_cast<int>(integer_of(request, "text_type"));
  line.text = text_of(request, "text");
  std::string problem = text_item_problem(line.text_type, line.text);
  if (!problem.empty()) return failed(kBadParameters, problem);
  r.document.lines.push_back(line);
  return done(document_data(r));
}

Outcome set_agent(Device& d, const json& request) {
  Register& r = d.reg;
  if (auto no = unless_document_works(d)) return *no;
  std::int64_t agent = integer_of(request, "agent", 0);
  if (agent < 1 || agent > kMaxAgent) return failed(kBadParameters, "agent is not 1 to 7");
  for (auto it = r.document.lines.rbegin(); it != r.document.lines.rend(); ++it) {
    if (it->text_type != 0) continue;
    it->position.agent = request;
    return done(document_data(r));
  }
  return failed(kNotAllowed, "no position to attach agent data to");
}

Outcome close_doc(Device& d, const json& request) {
  Register& r = d.reg;
  if (auto no = unless_document_works(d)) return *no;
  Payments paid;
  paid.cash = integer_of(request, "cash");
  paid.credit = integer_of(request, "credit");
  paid.postpay = integer_of(request, "postpay");
  paid.prepay = integer_of(request, "prepay");
  paid.otherpay = integer_of(request, "otherpay");
  for (std::int64_t amount : {paid.cash, paid.credit, paid.postpay, paid.prepay, paid.otherpay})
    if (amount < 0) return failed(kPaymentError, "a negative payment");
  const DocKind& kind = *find_doc_kind(r.document.kind);
  return is_receipt(kind) ? close_receipt(d, kind, paid) : close_cash_document(d, kind, paid);
}

// Any connection may cancel the open document, as a technician does; with
// none open the answer says so in a code of its own ("already so").
Outcome cancel_doc(Device& d, const json&) {
  Register& r = d.reg;
  if (!r.document.open) return failed(kAlreadyInMode, "no document is open");
  print_cancelled(d.tape, r);
  r.document = Document();
  return done(status_data(r));
}

}  // namespace zemu
