#pragma once
// What the driver found out about a receipt whose close the register did not
// confirm, or a shift the register opened or closed without saying its
// number, and how GetLastError's description tells the cashier: one row per
// fate, with both texts.
#include <cstdint>
#include <string>

// X(fate, English, Russian); "%N" stands for the fiscal document's number.
#define ZELVAR_RECEIPT_FATES(X)                                                                          \
  X(printed, "The receipt was printed as fiscal document %N, but its answer was lost; do not print it again.", \
    "Чек напечатан как фискальный документ № %N, но ответ ККТ потерян; не печатайте его повторно.")         \
  X(notPrinted, "The receipt was not printed.", "Чек не напечатан.")                                       \
  X(unknown,                                                                                               \
    "The receipt may have been printed; GetCurrentStatus tells the number of the register's last fiscal "  \
    "document.",                                                                                            \
    "Чек мог быть напечатан; номер последнего фискального документа ККТ сообщает ПолучитьТекущееСостояние.") \
  X(shiftOpened, "The register opened the shift, but did not say its number; do not open it again.",         \
    "ККТ открыла смену, но не сообщила её номер; не открывайте её повторно.")                                \
  X(shiftClosed, "The register closed the shift, but did not say its number; do not close it again.",         \
    "ККТ закрыла смену, но не сообщила её номер; не закрывайте её повторно.")

namespace codes {

#define ZELVAR_FATE_ENUM(fate, english, russian) fate,
enum class ReceiptFate : std::uint8_t { none, ZELVAR_RECEIPT_FATES(ZELVAR_FATE_ENUM) };
#undef ZELVAR_FATE_ENUM

struct ReceiptNotice {
  ReceiptFate fate = ReceiptFate::none;
  std::uint32_t document = 0;  // the register's last fiscal document, for `printed`
};

// The notice's sentence in the chosen language; empty for none.
inline std::string noticeText(const ReceiptNotice& notice, bool russian) {
  struct Row {
    ReceiptFate fate;
    const char* english;
    const char* russian;
  };
#define ZELVAR_FATE_ROW(fate, english, russian) {ReceiptFate::fate, english, russian},
  static constexpr Row kRows[] = {ZELVAR_RECEIPT_FATES(ZELVAR_FATE_ROW)};
#undef ZELVAR_FATE_ROW
  for (const Row& row : kRows) {
    if (row.fate != notice.fate) continue;
    std::string text = russian ? row.russian : row.english;
    const std::size_t at = text.find("%N");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(notice.document));
    return text;
  }
  return std::string();
}

}  // namespace codes
