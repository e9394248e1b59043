#include "addin/texts.h"

#include <atomic>
#include <iterator>
#include <cstddef>

#include "codes/result_codes.h"

namespace addin {

namespace {

struct UiText {
  const char* english;
  const char* russian;
};

#define ZELVAR_TEXT_ROW(index, english, russian) {english, russian},
constexpr UiText kUiTexts[] = {ZELVAR_UI_TEXTS(ZELVAR_TEXT_ROW)};
#undef ZELVAR_TEXT_ROW
static_assert(std::size(kUiTexts) == static_cast<std::size_t>(kTextCount), "one row per text");

// Relaxed order is enough because the flag publishes no other data: both language columns are
// constants.
std::atomic<bool> russianSelected{false};

bool russian() { return russianSelected.load(std::memory_order_relaxed); }

}  // namespace

void selectLanguage(bool russian) { russianSelected.store(russian, std::memory_order_relaxed); }

const char* text(int index) {
  if (index < 0 || index >= kTextCount) return "";
  const UiText& row = kUiTexts[static_cast<std::size_t>(index)];
  return russian() ? row.russian : row.english;
}

const char* errorMessage(int32_t code) { return codes::resultMessage(code, russian()); }

std::string errorDescription(int32_t code, const codes::DocumentNotice& notice) {
  const bool inRussian = russian();
  const char* message = codes::resultMessage(code, inRussian);
  if (!message) return std::string();
  std::string description = message;
  const std::string told = codes::noticeText(notice, inRussian);
  if (!told.empty()) description += ". " + told;
  return description;
}

}  // namespace addin
