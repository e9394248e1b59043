#include <gtest/gtest.h>

#include <string>

#include "addin/texts.h"

TEST(Texts, EveryCodeHasAMessageInBothLanguages) {
  for (int code = 0; code < 16; ++code) {
    addin::selectLanguage(false);
    const std::string english = addin::errorMessage(code);
    addin::selectLanguage(true);
    const std::string russian = addin::errorMessage(code);
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, russian) << code;
  }
  addin::selectLanguage(false);
  EXPECT_EQ(addin::errorMessage(16), nullptr);
  EXPECT_EQ(addin::errorMessage(-1), nullptr);
}

TEST(Texts, CodesMapToTheirMessages) {
  struct Case { int code; const char* english; const char* russian; };
  const Case cases[] = {
      {0, "No error", "Нет ошибки"},
      {1, "Protocol error", "Ошибка протокола обмена с ККТ"},
      {2, "Wrong serial number", "Некорректный заводской номер"},
      {3, "Invalid Device ID", "Некорректный идентификатор устройства"},
      {7, "Error loading driver library", "Ошибка загрузки библиотеки драйвера"},
      {13, "Not enough money", "Недостаточно денег для завершения расчета"},
      {15, "Shift is already closed", "Смена уже закрыта"},
  };
  for (const Case& c : cases) {
    addin::selectLanguage(false);
    EXPECT_STREQ(addin::errorMessage(c.code), c.english);
    addin::selectLanguage(true);
    EXPECT_STREQ(addin::errorMessage(c.code), c.russian);
  }
  addin::selectLanguage(false);
  EXPECT_STREQ(addin::text(addin::kTextDriverName), "ZelvarK20");
}
