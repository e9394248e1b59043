/*
 * Turns register state into tape lines for receipts, cash documents, cancellation slips and the
 * text or barcode items inside them. The functions keep no state of their own: they read the
 * Register, Config, Payments and Issued they are given and append to the caller's Tape. A document
 * starts with begin_document, called through print_heading or directly, and the body, totals and
 * closing lines follow in the order of the calls. The open document in the Register must therefore
 * still be filled in when its print function runs.
 */
#include "documents_print.h"

#include "money.h"
#include "vocabulary.h"

namespace zemu {
namespace {

std::string sum(std::int64_t value) { return "=" + format_money(value); }

// Leaves the whole line out when the value is empty, so an unset field does not print a bare
// label.
void optional_pair(Tape& tape, const char* label, const std::string& value) {
  if (!value.empty()) tape.pair(label, value);
}

// Null and {} both count as empty and print nothing. Anything else must be an object, because
// value() throws on other JSON types, and also when "agent" holds something that does not convert
// to a number.
void print_agent(Tape& tape, const nlohmann::json& agent) {
  if (agent.empty()) return;
  std::string name = agent_name(agent.value("agent", 0));
  if (!name.empty()) tape.pair("   ПРИЗНАК АГЕНТА", name);
  // The order of the rows is the order on the tape, whatever the order of the keys in the JSON.
  static const std::pair<const char*, const char*> kLines[] = {
      {"payment_op_action", "   ОПЕРАЦИЯ АГЕНТА"},
      {"payment_op_phone", "   ТЕЛ. ПЛ. АГЕНТА"},
      {"payment_reception_op_phone", "   ТЕЛ. ОП. ПО ПРИЁМУ"},
      {"transfer_op_name", "   ОП. ПЕРЕВОДА"},
      {"transfer_op_inn", "   ИНН ОП. ПЕРЕВОДА"},
      {"transfer_op_addr", "   АДР. ОП. ПЕРЕВОДА"},
      {"transfer_op_phone", "   ТЕЛ. ОП. ПЕРЕВОДА"},
      {"provider_name", "   ПОСТАВЩИК"},
      {"provider_inn", "   ИНН ПОСТАВЩИКА"},
      {"provider_phone", "   ТЕЛ. ПОСТАВЩИКА"},
  };
  for (const auto& line : kLines) {
    auto it = agent.find(line.first);
    // The type test has to come before get<std::string>(), which throws on a number or null. Such
    // values are skipped like empty ones.
    if (it != agent.end() && it->is_string() && !it->get<std::string>().empty())
      tape.pair(line.second, it->get<std::string>());
  }
}

void print_position(Tape& tape, int number, const Position& p) {
  tape.text(std::to_string(number) + ". " + p.name);
  tape.pair("   " + format_quantity(p.quant) + " x " + format_money(p.price), sum(p.amount));
  // A zero discount gets no line, and below a tax id without a rate name gets no tax line.
  if (p.discount != 0) tape.pair("   СКИДКА", "-" + format_money(p.discount));
  std::string rate = tax_rate_name(p.tax_id);
  if (!rate.empty()) tape.pair("   " + rate, sum(p.tax_value));
  optional_pair(tape, "   GTIN", p.gtin);
  optional_pair(tape, "   СЕРИЙНЫЙ НОМЕР", p.mark_serial);
  print_agent(tape, p.agent);
}

}  // namespace

// Types up to 1 print as plain text and higher ones as a barcode of the type's name. print_receipt
// keeps type 0 for positions and does not send it here, while print_cash_document sends its lines
// whatever their type.
void print_text_item(Tape& tape, int text_type, const std::string& text) {
  if (text_type <= 1)
    tape.text(text);
  else
    tape.barcode(barcode_name(text_type), text);
}

void print_heading(Tape& tape, const Register& r) {
  tape.begin_document();
  if (!r.registration.company_name.empty()) tape.center(r.registration.company_name);
  if (!r.registration.sale_address.empty()) tape.center(r.registration.sale_address);
  if (!r.registration.sale_location.empty()) tape.center(r.registration.sale_location);
}

void print_fiscal_footer(Tape& tape, const Register& r, const Config& config, const Issued& issued) {
  tape.pair("ДАТА", format_date(issued.date));
  tape.pair("ЗН ККТ", config.serial);
  optional_pair(tape, "РН ККТ", r.registration.regnum);
  optional_pair(tape, "ИНН", r.registration.company_inn);
  tape.pair("ФН", r.registration.fd_number);
  tape.pair("ФД", std::to_string(issued.number));
  // Gives the tape the number as a value besides the printed pair; Emulator::tape_layout reads a
  // fiscal number for each document and shows 0 as null.
  tape.fiscal_number(issued.number);
  tape.pair("ФП", std::to_string(issued.sign));
  optional_pair(tape, "САЙТ ФНС", r.registration.fns_site);
}

void print_receipt(Tape& tape, const Register& r, const Config& config, const Payments& paid,
                   const Issued& issued) {
  const Document& d = r.document;
  // The document's kind must be one find_doc_kind knows, since the result is dereferenced without
  // a test.
  const DocKind* kind = find_doc_kind(d.kind);
  print_heading(tape, r);
  tape.center(kind->title);
  tape.center(kind->operation);
  tape.pair("СМЕНА № " + std::to_string(r.shift.id), "ЧЕК № " + std::to_string(r.shift.doc_count));
  optional_pair(tape, "КАССИР", d.cashier);
  optional_pair(tape, "ИНН КАССИРА", d.cashier_inn);
  if (kind->correction) {
    tape.pair("ТИП КОРРЕКЦИИ", d.correction_kind == 0 ? "САМОСТОЯТЕЛЬНО" : "ПО ПРЕДПИСАНИЮ");
    if (d.correction_date != 0) tape.pair("ДАТА ОСНОВАНИЯ", format_date(d.correction_date).substr(0, 10));
    optional_pair(tape, "НОМЕР ОСНОВАНИЯ", d.correction_document);
    if (!d.correction_description.empty()) tape.text(d.correction_description);
  }
  tape.rule();
  // Counts positions only: a position, a text line and a second position are numbered 1, none and
  // 2.
  int number = 0;
  for (const DocLine& line : d.lines) {
    if (line.text_type == 0)
      print_position(tape, ++number, line.position);
    else
      print_text_item(tape, line.text_type, line.text);
  }
  tape.rule();
  tape.pair("ИТОГ", sum(d.total));
  // Member pointers let one loop print the sums in this order, which differs from the order of the
  // fields in Payments. Zero sums are left out, so a receipt with only cash and change set gets
  // two lines.
  static const std::pair<std::int64_t Payments::*, const char*> kPayments[] = {
      {&Payments::cash, "НАЛИЧНЫМИ"},
      {&Payments::credit, "БЕЗНАЛИЧНЫМИ"},
      {&Payments::prepay, "ПРЕДОПЛАТА (АВАНС)"},
      {&Payments::postpay, "ПОСТОПЛАТА (КРЕДИТ)"},
      {&Payments::otherpay, "ВСТРЕЧНОЕ ПРЕДОСТАВЛЕНИЕ"},
      {&Payments::change, "СДАЧА"},
  };
  for (const auto& p : kPayments)
    if (paid.*p.first != 0) tape.pair(p.second, sum(paid.*p.first));
  optional_pair(tape, "ПОКУПАТЕЛЬ", d.client_name);
  optional_pair(tape, "ИНН ПОКУПАТЕЛЯ", d.client_inn);
  optional_pair(tape, "КОНТАКТ ПОКУПАТЕЛЯ", d.client_contact);
  optional_pair(tape, "СНО", taxation_name(d.taxcode));
  print_fiscal_footer(tape, r, config, issued);
  // Under every receipt the code a buyer checks it by.
  tape.barcode(barcode_name(5), "t=" + format_qr_date(issued.date) + "&s=" + format_money(d.total) +
                                    "&fn=" + r.registration.fd_number + "&i=" + std::to_string(issued.number) +
                                    "&fp=" + std::to_string(issued.sign) + "&n=" + std::to_string(kind->settlement));
}

// The amount is passed in rather than taken from the document's total. The cash balance is printed
// as r.shift.cash stands at this moment, so a caller that wants it to include the amount must
// update the shift first.
void print_cash_document(Tape& tape, const Register& r, const Config& config, std::int64_t amount) {
  const Document& d = r.document;
  print_heading(tape, r);
  tape.center(find_doc_kind(d.kind)->title);
  tape.text("СМЕНА № " + std::to_string(r.shift.id));
  optional_pair(tape, "КАССИР", d.cashier);
  tape.rule();
  for (const DocLine& line : d.lines) print_text_item(tape, line.text_type, line.text);
  tape.pair("СУММА", sum(amount));
  tape.pair("НАЛИЧНЫХ В КАССЕ", sum(r.shift.cash));
  tape.pair("ДАТА", format_date(r.clock.now()));
  tape.pair("ЗН ККТ", config.serial);
}

void print_cancelled(Tape& tape, const Register& r) {
  const DocKind* kind = find_doc_kind(r.document.kind);
  tape.begin_document();
  tape.center(kind->title);
  // The operation is a C string that may be empty but not null; testing its first character avoids
  // centring an empty line.
  if (*kind->operation) tape.center(kind->operation);
  tape.center("ДОКУМЕНТ АННУЛИРОВАН");
  tape.pair("ДАТА", format_date(r.clock.now()));
}

}  // namespace zemu
