/*
 * Checks the error messages and captions in both languages. selectLanguage makes one choice that
 * later calls of errorMessage and text share: true is Russian, false is English. Each row is
 * therefore looked up once after each switch, and both tests end by going back to English for the
 * tests that follow.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "addin/texts.h"

TEST(Texts, CodesMapToTheirMessages) {
  struct Case { int code; const char* english; const char* russian; };
  const Case cases[] = {
      {0, "No error", "Нет ошибки"},
      {1, "Protocol error", "Ошибка протокола обмена с ККТ"},
      {2, "Wrong serial number", "Некорректный заводской номер"},
      {3, "Invalid Device ID", "Некорректный идентификатор устройства"},
      {4, "Unsupported", "Не поддерживается"},
      {5, "Unknown error", "Неизвестная ошибка"},
      {6, "Operation fails", "Ошибка выполнения операции"},
      {7, "Error loading driver library", "Ошибка загрузки библиотеки драйвера"},
      {8, "Incompatible driver version", "Несовместимая версия драйвера"},
      {9, "Input parameters error", "Ошибка во входных параметрах"},
      {10, "Shift is already open", "Смена уже открыта"},
      {11, "Shift is too long (24h)", "Смена превысила 24 часа"},
      {12, "Error in payment parameters", "Ошибка в параметрах оплаты"},
      {13, "Not enough money", "Недостаточно денег для завершения расчета"},
      {14, "Operation not allowed", "Операция не разрешена"},
      {15, "Shift is already closed", "Смена уже закрыта"},
  };
  for (const Case& c : cases) {
    addin::selectLanguage(false);
    // EXPECT_STREQ compares the characters and not the pointers, and a null answer fails the check
    // without being read.
    EXPECT_STREQ(addin::errorMessage(c.code), c.english);
    addin::selectLanguage(true);
    EXPECT_STREQ(addin::errorMessage(c.code), c.russian);
  }
  // A number outside the codes has no message in either language.
  const int outside[] = {-1, static_cast<int>(std::size(cases))};
  // The outside numbers are -1 and the table's size, 16, one past the last code 15. This holds
  // only while the table has one row per code, so a new code needs its row there. The answer is a
  // null pointer, not an empty text.
  for (const bool russian : {false, true}) {
    addin::selectLanguage(russian);
    for (const int code : outside) EXPECT_EQ(addin::errorMessage(code), nullptr) << code;
  }
  addin::selectLanguage(false);
}

TEST(Texts, DriverNameAndSettingsCaptions) {
  struct Case { int index; const char* english; const char* russian; };
  // These texts are picked by named index and appear in the description and settings documents,
  // whose tests expect the same words.
  const Case cases[] = {
      {addin::kTextDriverName, "ZelvarK20", "ЗельварК20"},
      {addin::kTextDriverDescription, "Driver description", "Описание драйвера"},
      {addin::kTextSettingsPage, "Parameters", "Параметры"},
      {addin::kTextSettingsGroup, "Connection parameters", "Параметры подключения"},
      {addin::kTextSerialCaption, "Serial number", "Заводской номер"},
      {addin::kTextIpCaption, "IP address", "IP адрес"},
  };
  for (const Case& c : cases) {
    addin::selectLanguage(false);
    EXPECT_STREQ(addin::text(c.index), c.english);
    addin::selectLanguage(true);
    EXPECT_STREQ(addin::text(c.index), c.russian);
  }
  addin::selectLanguage(false);
}
