#pragma once
// The device's fixed-point units. Amounts go to the register as signed 64-bit
// ten-thousandths of the currency unit at whole hundredths, quantities as
// ten-thousandths at whole thousandths. Every conversion rounds the magnitude
// (trunc(|x| * scale + 0.1)) and gives the sign back, so a negative amount is
// the negative of its magnitude's value.
#include <cstdint>

namespace device {

// Whole hundredths of x; false when x is not finite or its device value
// (hundredths * 100) does not fit a signed 64-bit integer.
bool toHundredths(double x, std::int64_t& out);
// Whole thousandths of x; false when x is not finite or its device value
// (thousandths * 10) does not fit a signed 64-bit integer.
bool toThousandths(double x, std::int64_t& out);
// The money value: whole hundredths in ten-thousandths (0.5 gives 5000).
bool moneyValue(double x, std::int64_t& out);
// The quantity value: whole thousandths in ten-thousandths (1.5 gives 15000).
bool quantityValue(double x, std::int64_t& out);

}  // namespace device
