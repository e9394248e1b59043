/*
 * Composes the register's reports as text on the tape. The reports share one frame: print_title
 * opens with heading, title, shift and cashier, the report's own lines follow, and
 * print_fiscal_footer ends those that have a fiscal document. They read the register and never
 * change it, so the caller must update the register and issue the document before printing.
 */
#include "reports_print.h"

#include "documents_print.h"
#include "money.h"
#include "vocabulary.h"

namespace zemu {
namespace {

std::string sum(std::int64_t value) { return "=" + format_money(value); }

std::string shift_state_text(const Register& r) {
  switch (shift_state(r)) {
    case kShiftOpen: return "ОТКРЫТА";
    case kShiftExpired: return "ПРЕВЫСИЛА 24 ЧАСА";
    default: return "ЗАКРЫТА";
  }
}

void print_title(Tape& tape, const Register& r, const std::string& title, const std::string& cashier) {
  print_heading(tape, r);
  tape.center(title);
  // An id of 0 means no shift has opened yet, so a first registration report can come without this
  // line.
  if (r.shift.id > 0) tape.text("СМЕНА № " + std::to_string(r.shift.id));
  if (!cashier.empty()) tape.pair("КАССИР", cashier);
  tape.rule();
}

void print_backlog(Tape& tape, const Register& r) {
  tape.pair("НЕПЕРЕДАННЫХ ФД", std::to_string(r.drive.waiting));
  // With nothing waiting there is no first document to name, so its number and date are left off.
  if (r.drive.waiting == 0) return;
  tape.pair("ПЕРВЫЙ НЕПЕРЕДАННЫЙ ФД", std::to_string(r.drive.waiting_document));
  tape.pair("ОТ", format_date(r.drive.waiting_date));
}

void print_totals(Tape& tape, const Register& r) {
  // One index serves both the counters and their labels; if either left CounterIndex order, totals
  // would appear under the wrong label.
  for (int i = 0; i < kCounterCount; ++i) {
    const Counter& c = r.shift.counters[i];
    tape.pair(counter_label(i) + " (" + std::to_string(c.count) + ")", sum(c.total));
  }
  tape.pair("ВНЕСЕНИЙ (" + std::to_string(r.shift.deposits.count) + ")", sum(r.shift.deposits.total));
  tape.pair("ВЫПЛАТ (" + std::to_string(r.shift.withdrawals.count) + ")", sum(r.shift.withdrawals.total));
  tape.pair("НАЛИЧНЫХ В КАССЕ", sum(r.shift.cash));
  tape.pair("ЧЕКОВ ЗА СМЕНУ", std::to_string(r.shift.doc_count));
  print_backlog(tape, r);
  tape.rule();
}

}  // namespace

void print_shift_opened(Tape& tape, const Register& r, const Config& config, const std::string& cashier,
                        const Issued& issued) {
  print_title(tape, r, "ОТЧЁТ ОБ ОТКРЫТИИ СМЕНЫ", cashier);
  print_fiscal_footer(tape, r, config, issued);
}

// The totals still belong to the shift just closed, because close_shift() clears only the open
// flag and open_shift() starts the fresh counters.
void print_shift_closed(Tape& tape, const Register& r, const Config& config, const std::string& cashier,
                        const Issued& issued) {
  print_title(tape, r, "ОТЧЁТ О ЗАКРЫТИИ СМЕНЫ", cashier);
  print_totals(tape, r);
  print_fiscal_footer(tape, r, config, issued);
}

// Takes no Issued, since no fiscal document stands behind this report; the date and serial are
// printed here in place of the footer.
void print_x_report(Tape& tape, const Register& r, const Config& config) {
  print_title(tape, r, "ОТЧЁТ БЕЗ ГАШЕНИЯ", "");
  tape.pair("СМЕНА", shift_state_text(r));
  print_totals(tape, r);
  tape.pair("ДАТА", format_date(r.clock.now()));
  tape.pair("ЗН ККТ", config.serial);
}

void print_state_report(Tape& tape, const Register& r, const Config& config, const Issued& issued) {
  print_title(tape, r, "ОТЧЁТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЁТОВ", "");
  tape.pair("СМЕНА", shift_state_text(r));
  tape.pair("НАЛИЧНЫХ В КАССЕ", sum(r.shift.cash));
  print_backlog(tape, r);
  tape.rule();
  print_fiscal_footer(tape, r, config, issued);
}

void print_registration_report(Tape& tape, const Register& r, const Config& config, const std::string& title,
                               const Issued& issued) {
  print_title(tape, r, title, "");
  const Registration& g = r.registration;
  const std::pair<const char*, const std::string*> kTexts[] = {
      {"ИНН", &g.company_inn},         {"ОФД", &g.ofd_name},          {"ИНН ОФД", &g.ofd_inn},
      {"ЭЛ. АДР. ОТПРАВИТЕЛЯ", &g.sender_email}, {"НОМЕР АВТОМАТА", &g.automat_number},
  };
  for (const auto& t : kTexts)
    if (!t.second->empty()) tape.pair(t.first, *t.second);
  std::string taxations;
  // Bit n stands for the name numbered n + 1: taxcode 5 has bits 0 and 2 set and prints the first
  // and third names, joined by a comma.
  for (int bit = 0; bit < kMaxTaxation; ++bit)
    if (g.taxcode & (1 << bit)) taxations += (taxations.empty() ? "" : ", ") + taxation_name(bit + 1);
  if (!taxations.empty()) tape.pair("СНО", taxations);
  tape.pair("РЕЖИМЫ", std::to_string(g.fd_mode) + "/" + std::to_string(g.fd_ext_mode));
  tape.pair("ПРИЗНАКИ АГЕНТА", std::to_string(g.agents));
  tape.rule();
  print_fiscal_footer(tape, r, config, issued);
}

}  // namespace zemu
