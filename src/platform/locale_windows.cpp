/*
 * Hands the wide locale name, null included, straight to the C run-time.
 */
#include <clocale>

#include "platform/locale.h"

namespace platform {

void setProcessLocale(const WideChar* name) { _wsetlocale(LC_ALL, name); }

}  // namespace platform
