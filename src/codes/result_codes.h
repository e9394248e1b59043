#pragma once
// The component's result codes: number, name and both messages, one row each.
// Device operations return them, handlers keep them, GetLastError reports
// them with their messages. A new code is one row here.
#include <cstdint>
#include <iterator>

// X(code, name, English message, Russian message), in the order of the codes.
#define ZELVAR_RESULT_CODES(X)                                                                \
  X(0, kOk, "No error", "Нет ошибки")                                                         \
  X(1, kProtocolError, "Protocol error", "Ошибка протокола обмена с ККТ")                     \
  X(2, kWrongSerialNumber, "Wrong serial number", "Некорректный заводской номер")             \
  X(3, kInvalidDeviceId, "Invalid Device ID", "Некорректный идентификатор устройства")        \
  X(4, kUnsupported, "Unsupported", "Не поддерживается")                                      \
  X(5, kUnknownError, "Unknown error", "Неизвестная ошибка")                                  \
  X(6, kOperationFails, "Operation fails", "Ошибка выполнения операции")                      \
  X(7, kLibraryNotLoaded, "Error loading driver library", "Ошибка загрузки библиотеки драйвера") \
  X(8, kIncompatibleVersion, "Incompatible driver version", "Несовместимая версия драйвера")  \
  X(9, kInputParametersError, "Input parameters error", "Ошибка во входных параметрах")       \
  X(10, kShiftAlreadyOpen, "Shift is already open", "Смена уже открыта")                      \
  X(11, kShiftTooLong, "Shift is too long (24h)", "Смена превысила 24 часа")                  \
  X(12, kPaymentParametersError, "Error in payment parameters", "Ошибка в параметрах оплаты") \
  X(13, kNotEnoughMoney, "Not enough money", "Недостаточно денег для завершения расчета")     \
  X(14, kOperationNotAllowed, "Operation not allowed", "Операция не разрешена")               \
  X(15, kShiftAlreadyClosed, "Shift is already closed", "Смена уже закрыта")

namespace codes {

#define ZELVAR_CODE_ENUM(code, name, english, russian) name = code,
enum ResultCode : std::int32_t { ZELVAR_RESULT_CODES(ZELVAR_CODE_ENUM) };
#undef ZELVAR_CODE_ENUM

struct ResultText {
  std::int32_t code;
  const char* english;
  const char* russian;
};

#define ZELVAR_CODE_TEXT(code, name, english, russian) {code, english, russian},
inline constexpr ResultText kResultTexts[] = {ZELVAR_RESULT_CODES(ZELVAR_CODE_TEXT)};
#undef ZELVAR_CODE_TEXT

inline constexpr int kResultCodeCount = static_cast<int>(std::size(kResultTexts));

// Row i holds code i, so a code is its own index.
constexpr bool rowsInCodeOrder() {
  for (int i = 0; i < kResultCodeCount; ++i)
    if (kResultTexts[i].code != i) return false;
  return true;
}
static_assert(rowsInCodeOrder(), "result codes are listed 0, 1, 2... without gaps");

// The message of a code in the chosen language; null for a code not listed.
inline const char* resultMessage(std::int32_t code, bool russian) {
  if (code < 0 || code >= kResultCodeCount) return nullptr;
  const ResultText& row = kResultTexts[code];
  return russian ? row.russian : row.english;
}

// Whether the code says the register or the driver declined what it was
// asked (2 and 9 to 15: a wrong serial number, bad input, the shift's state,
// payments, money, an operation not allowed now), rather than a fault.
inline bool isRefusal(std::int32_t code) {
  switch (code) {
    case kWrongSerialNumber: case kInputParametersError: case kShiftAlreadyOpen: case kShiftTooLong:
    case kPaymentParametersError: case kNotEnoughMoney: case kOperationNotAllowed: case kShiftAlreadyClosed:
      return true;
    default:
      return false;
  }
}

}  // namespace codes
