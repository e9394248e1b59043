#pragma once
// The component's own texts in both languages, the result codes' messages
// and the process-wide language selection.
#include <cstdint>
#include <string>

#include "codes/document_fates.h"

// X(index, English, Russian): one row per text the host shows.
#define ZELVAR_UI_TEXTS(X)                                           \
  X(kTextDriverName, "ZelvarK20", "ЗельварК20")                      \
  X(kTextDriverDescription, "Driver description", "Описание драйвера") \
  X(kTextSettingsPage, "Parameters", "Параметры")                    \
  X(kTextSettingsGroup, "Connection parameters", "Параметры подключения") \
  X(kTextSerialCaption, "Serial number", "Заводской номер")          \
  X(kTextIpCaption, "IP address", "IP адрес")

namespace addin {

#define ZELVAR_TEXT_INDEX(index, english, russian) index,
enum TextIndex : int { ZELVAR_UI_TEXTS(ZELVAR_TEXT_INDEX) kTextCount };
#undef ZELVAR_TEXT_INDEX

// Selects the Russian texts when the locale name begins with "ru".
void selectLanguage(bool russian);
// The text at `index` in the current language; empty outside the table.
const char* text(int index);
// Message of a result code in the current language, or null for a code
// that has none.
const char* errorMessage(int32_t code);
// What GetLastError tells: the code's message, then the receipt's notice
// when there is one; empty for a code without a message.
std::string errorDescription(int32_t code, const codes::DocumentNotice& notice);

}  // namespace addin
