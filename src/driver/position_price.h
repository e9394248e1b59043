#pragma once
// The price and discount of a fiscal position, in whole hundredths, such that
// the register's sum of the position equals the host's amount of it.
#include <cstdint>

namespace driver {

// A fiscal position's numbers as the package gives them, converted.
struct PositionFigures {
  std::int64_t quantity = 0;           // thousandths, above 0
  std::int64_t priceWithDiscount = 0;  // hundredths
  std::int64_t discount = 0;           // hundredths
  std::int64_t amount = 0;             // hundredths: the host's amount of the position
};

struct PositionPrice {
  std::int64_t price = 0;     // hundredths per unit
  std::int64_t discount = 0;  // hundredths off the position
};

// How the first price is proposed: a receipt sends the unit price before the
// discount (price with discount + discount / quantity); a correction sends
// the price with discount as it is.
enum class PriceBase { BeforeDiscount, WithDiscount };

// The register's sum of a position: price x quantity rounded half away from
// zero to the hundredth, minus the discount. False when it overflows.
bool registerSum(std::int64_t price, std::int64_t quantity, std::int64_t discount, std::int64_t& sum);

// The host's amount of a position without AmountWithDiscount: price with
// discount x quantity rounded to the hundredth. False when it overflows.
bool hostAmount(std::int64_t priceWithDiscount, std::int64_t quantity, std::int64_t& amount);

// The proposed price with the given discount when its register sum is the
// host's amount and the discount is not negative; otherwise the smallest
// price not below (amount + max(discount, 0)) / quantity, with the discount
// that makes up the difference. False when a step overflows 64 bits.
bool pricePosition(const PositionFigures& figures, PriceBase base, PositionPrice& out);

}  // namespace driver
