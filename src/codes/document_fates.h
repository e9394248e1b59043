#pragma once
// What the driver found out about a document whose end the register did not
// confirm (a receipt, a deposit or withdrawal, a shift's opening or closing,
// the settlement report), or why the register would not take this till's
// document, and how GetLastError's description tells the cashier: one row
// per subject and fate, with both texts. Each fate is told only as far as
// the register proved it.
#include <cstdint>
#include <string>

// X(subject, fate, English, Russian); "%N" stands for the fiscal document's
// number, "%A" for the amount.
#define ZELVAR_DOCUMENT_FATES(X)                                                                                 \
  X(receipt, done, "The receipt was printed as fiscal document %N, but its answer was lost; do not print it again.", \
    "Чек напечатан как фискальный документ № %N, но ответ ККТ потерян; не печатайте его повторно.")                 \
  X(receipt, notDone, "The receipt was not printed.", "Чек не напечатан.")                                          \
  X(receipt, mayHave,                                                                                              \
    "The receipt may have been printed: the register's last fiscal document is %N; look at the tape before "       \
    "printing it again.",                                                                                          \
    "Чек мог быть напечатан: последний фискальный документ ККТ № %N; посмотрите ленту, прежде чем печатать его "    \
    "повторно.")                                                                                                   \
  X(receipt, unknown,                                                                                              \
    "The receipt may have been printed; GetCurrentStatus tells the number of the register's last fiscal "          \
    "document.",                                                                                                   \
    "Чек мог быть напечатан; номер последнего фискального документа ККТ сообщает ПолучитьТекущееСостояние.")        \
  X(deposit, done, "The deposit of %A was made; do not repeat it.", "Внесение %A выполнено; не повторяйте его.")     \
  X(deposit, notDone, "The deposit of %A was not made.", "Внесение %A не выполнено.")                               \
  X(deposit, mayHave, "The deposit of %A may have been made: look at the drawer report before repeating it.",       \
    "Внесение %A могло быть выполнено: посмотрите отчёт о наличных в кассе, прежде чем повторять его.")             \
  X(withdrawal, done, "The withdrawal of %A was made; do not repeat it.", "Выплата %A выполнена; не повторяйте её.") \
  X(withdrawal, notDone, "The withdrawal of %A was not made.", "Выплата %A не выполнена.")                          \
  X(withdrawal, mayHave, "The withdrawal of %A may have been made: look at the drawer report before repeating it.", \
    "Выплата %A могла быть выполнена: посмотрите отчёт о наличных в кассе, прежде чем повторять её.")               \
  X(shiftOpening, done, "The shift was opened as fiscal document %N; do not open it again.",                       \
    "Смена открыта, фискальный документ № %N; не открывайте её повторно.")                                        \
  X(shiftOpening, notDone, "The shift was not opened.", "Смена не открыта.")                                       \
  X(shiftOpening, unnumbered, "The register opened the shift, but did not say its number; do not open it again.",  \
    "ККТ открыла смену, но не сообщила её номер; не открывайте её повторно.")                                       \
  X(shiftOpening, mayHave,                                                                                         \
    "The shift may have been opened: GetCurrentStatus tells the shift's state; look at it before opening it "     \
    "again.",                                                                                                      \
    "Смена могла быть открыта: состояние смены сообщает ПолучитьТекущееСостояние; посмотрите его, прежде чем "     \
    "открывать смену повторно.")                                                                                   \
  X(shiftClosing, done, "The shift was closed as fiscal document %N; do not close it again.",                      \
    "Смена закрыта, фискальный документ № %N; не закрывайте её повторно.")                                        \
  X(shiftClosing, notDone, "The shift was not closed.", "Смена не закрыта.")                                       \
  X(shiftClosing, unnumbered, "The register closed the shift, but did not say its number; do not close it again.", \
    "ККТ закрыла смену, но не сообщила её номер; не закрывайте её повторно.")                                       \
  X(shiftClosing, mayHave,                                                                                         \
    "The shift may have been closed: GetCurrentStatus tells the shift's state; look at it before closing it "     \
    "again.",                                                                                                      \
    "Смена могла быть закрыта: состояние смены сообщает ПолучитьТекущееСостояние; посмотрите его, прежде чем "     \
    "закрывать смену повторно.")                                                                                   \
  X(settlementReport, done,                                                                                        \
    "The settlement report was printed as fiscal document %N; do not print it again.",                            \
    "Отчёт о текущем состоянии расчётов напечатан, фискальный документ № %N; не печатайте его повторно.")          \
  X(settlementReport, notDone, "The settlement report was not printed.",                                          \
    "Отчёт о текущем состоянии расчётов не напечатан.")                                                           \
  X(settlementReport, mayHave,                                                                                     \
    "The settlement report may have been printed: look at the tape before printing it again.",                    \
    "Отчёт о текущем состоянии расчётов мог быть напечатан: посмотрите ленту, прежде чем печатать его повторно.") \
  X(registerBusy, refused,                                                                                         \
    "The register holds another client's open document; wait until it is closed, or have a technician cancel "   \
    "it.",                                                                                                         \
    "В ККТ открыт документ другого клиента; дождитесь его закрытия или попросите техника отменить его.")

namespace codes {

// What the notice is about.
enum class Subject : std::uint8_t {
  receipt,  // a receipt or a correction receipt
  deposit,
  withdrawal,
  shiftOpening,
  shiftClosing,
  settlementReport,
  registerBusy,  // another client's document stands in the way
};

// done: printed or made; notDone: proven not; mayHave: the register's number
// moved in a way that proves neither (named when known); unknown: the
// register could not be asked; refused: the register would not take it;
// unnumbered: a shift done whose number the register did not say.
enum class Fate : std::uint8_t { none, done, notDone, mayHave, unknown, refused, unnumbered };

struct DocumentNotice {
  Subject subject = Subject::receipt;
  Fate fate = Fate::none;
  std::uint32_t document = 0;  // the fiscal document's number, for "%N"
  std::int64_t amount = 0;     // hundredths, for "%A"
};

// The amount in hundredths as the notices write it: "100.00", "-0.50".
inline std::string amountText(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() < 2) cents.insert(0, 1, '0');
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

// The notice's sentence in the chosen language; empty for none. A "may
// have" whose number is not known is told as unknown where its subject has
// such a row.
inline std::string noticeText(const DocumentNotice& notice, bool russian) {
  struct Row {
    Subject subject;
    Fate fate;
    const char* english;
    const char* russian;
  };
#define ZELVAR_FATE_ROW(subject, fate, english, russian) {Subject::subject, Fate::fate, english, russian},
  static constexpr Row kRows[] = {ZELVAR_DOCUMENT_FATES(ZELVAR_FATE_ROW)};
#undef ZELVAR_FATE_ROW
  for (const Row& row : kRows) {
    if (row.subject != notice.subject || row.fate != notice.fate) continue;
    std::string text = russian ? row.russian : row.english;
    const std::size_t n = text.find("%N");
    if (n != std::string::npos) text.replace(n, 2, std::to_string(notice.document));
    const std::size_t a = text.find("%A");
    if (a != std::string::npos) text.replace(a, 2, amountText(notice.amount));
    return text;
  }
  return std::string();
}

}  // namespace codes
