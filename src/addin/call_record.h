#pragma once
// The record that ends every host call.
#include <cstdint>

#include "zlog/log.h"

namespace addin {

// DEBUG for a call that ends true; for one that ends false WARN when its
// code is a refusal (the register or the driver declined what it was asked:
// 2 and 9 to 15), ERROR for the others.
zlog::Severity callSeverity(bool value, std::int32_t code);

// "<Method>: <true|false>, <code> <English message>, <n> ms" under
// "AddInZelvar::CallAsFunc", at the call's severity. A method that neither
// sets nor reports the result code (the description, the settings,
// PrintCheckCopy) has none of its own: its record says so in place of an
// earlier call's code, at DEBUG, or WARN when it ends false (it declined).
void logCallEnd(long method, bool value, std::int32_t code, std::int64_t milliseconds);

}  // namespace addin
