#pragma once
// Amounts and quantities are integers in ten-thousandths, as on the wire.
#include <cstdint>
#include <string>

namespace zemu {

constexpr std::int64_t kUnit = 10000;  // one currency unit, one piece

// "179.80"; four decimals when the value has parts below a hundredth.
std::string format_money(std::int64_t value);
// "2", "1.5", "0.333": up to four decimals, trailing zeros dropped.
std::string format_quantity(std::int64_t value);

// price × quantity, rounded half away from zero to whole hundredths;
// false when it does not fit.
bool position_amount(std::int64_t price, std::int64_t quantity, std::int64_t& amount);
bool add_checked(std::int64_t a, std::int64_t b, std::int64_t& sum);

}  // namespace zemu
