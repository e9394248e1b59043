#pragma once
// Numbers in the host's attribute texts, read the same on every system: the
// process locale is never consulted or changed.
#include <cstdint>

namespace xml {

// As "%d" reads: leading white space, an optional sign, then digits up to the
// first non-digit ("3a" gives 3). No leading number, or a null text, gives 0.
// A number beyond 32 bits is held at the nearest end of the range.
std::int32_t readInteger(const char* text);

// As "%lf" reads under the "C" locale: leading white space, an optional sign,
// a decimal number with a point (never a comma: "1,5" gives 1) and an optional
// exponent, a hexadecimal number, "inf", "infinity" or "nan". No leading
// number, or a null text, gives 0. Beyond the range of a double: infinity,
// below it: 0.
double readReal(const char* text);

}  // namespace xml
