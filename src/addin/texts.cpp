#include "addin/texts.h"

#include <atomic>

namespace addin {

const TextTable englishTexts = {
    "ZelvarK20",
    "Driver description",
    "Parameters",
    "Connection parameters",
    "Serial number",
    "IP address",
    "No error",
    "Invalid Device ID",
    "Unsupported",
    "Unknown error",
    "Protocol error",
    "Wrong serial number",
    "Operation fails",
    "Error loading driver library",
    "Incompatible driver version",
    "Input parameters error",
    "Shift is already open",
    "Shift is too long (24h)",
    "Error in payment parameters",
    "Not enough money",
    "Operation not allowed",
    "Shift is already closed",
};

const TextTable russianTexts = {
    "ЗельварК20",
    "Описание драйвера",
    "Параметры",
    "Параметры подключения",
    "Заводской номер",
    "IP адрес",
    "Нет ошибки",
    "Некорректный идентификатор устройства",
    "Не поддерживается",
    "Неизвестная ошибка",
    "Ошибка протокола обмена с ККТ",
    "Некорректный заводской номер",
    "Ошибка выполнения операции",
    "Ошибка загрузки библиотеки драйвера",
    "Несовместимая версия драйвера",
    "Ошибка во входных параметрах",
    "Смена уже открыта",
    "Смена превысила 24 часа",
    "Ошибка в параметрах оплаты",
    "Недостаточно денег для завершения расчета",
    "Операция не разрешена",
    "Смена уже закрыта",
};

const std::array<int, 16> errorTextIndex = {6, 10, 11, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

namespace {
std::atomic<bool> russianSelected{false};
}

void selectLanguage(bool russian) { russianSelected.store(russian, std::memory_order_relaxed); }

const TextTable& currentTexts() {
  return russianSelected.load(std::memory_order_relaxed) ? russianTexts : englishTexts;
}

const char* text(int index) {
  if (index < 0 || index >= kTextCount) return "";
  return currentTexts()[static_cast<std::size_t>(index)];
}

const char* errorMessage(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(errorTextIndex.size())) return nullptr;
  return text(errorTextIndex[static_cast<std::size_t>(code)]);
}

}  // namespace addin
