#pragma once
// The two text tables (English, Russian), the code-to-text mapping and the
// process-wide language selection.
#include <array>
#include <cstddef>
#include <cstdint>

namespace addin {

enum TextIndex : int {
  kTextDriverName = 0,
  kTextDriverDescription,
  kTextSettingsPage,
  kTextSettingsGroup,
  kTextSerialCaption,
  kTextIpCaption,
  kTextCount = 22
};

using TextTable = std::array<const char*, kTextCount>;
extern const TextTable englishTexts;
extern const TextTable russianTexts;
// Result code 0..15 to its entry in the text tables.
extern const std::array<int, 16> errorTextIndex;

// Selects the Russian table when the locale name begins with "ru".
void selectLanguage(bool russian);
const TextTable& currentTexts();
const char* text(int index);
// Message of a result code in the current language, or null outside 0..15.
const char* errorMessage(int32_t code);

}  // namespace addin
