#pragma once
// The C run-time locale of the process, for all categories.
#include "platform/wide.h"

namespace platform {

// Sets the locale by name; null only asks.
void setProcessLocale(const WideChar* name);

}  // namespace platform
