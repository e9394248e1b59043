/*
 * Sets the process locale from a UTF-16 name by way of UTF-8.
 */
#include <clocale>
#include <string>

#include "platform/locale.h"
#include "platform/utf.h"

namespace platform {

void setProcessLocale(const WideChar* name) {
  if (!name) {
    std::setlocale(LC_ALL, nullptr);
    return;
  }
  bool ok = true;
  const std::string narrow = utf16ToUtf8(WideString(name), &ok);
  // A name with an unpaired surrogate leaves the locale unchanged.
  if (ok) std::setlocale(LC_ALL, narrow.c_str());
}

}  // namespace platform
