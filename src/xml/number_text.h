#pragma once
// Numbers in the host's attribute texts, read whole and the same on every
// system: the process locale is never consulted or changed.
#include <cstdint>

namespace xml {

enum class NumberText {
  Absent,     // no text, or only blanks: the attribute counts as missing
  Number,     // the whole text is a number; `out` holds it
  Malformed,  // anything else; `out` is left as it was
};

// An optional sign and decimal digits, within 32 bits. Blanks (space, tab,
// CR, LF) around the number are allowed; "3a", "1.5", "0x10" are not.
NumberText readInteger(const char* text, std::int32_t& out);

// An optional sign, digits with at most one decimal point (at least one
// digit), an optional exponent ("e" or "E", a sign, digits); blanks around it
// allowed. A decimal comma, a blank inside ("1 500.00"), "inf", "nan",
// hexadecimal and a value beyond the range of a double are malformed.
NumberText readReal(const char* text, double& out);

}  // namespace xml
