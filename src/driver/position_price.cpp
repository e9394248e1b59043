#include "driver/position_price.h"

namespace driver {

namespace {

constexpr std::int64_t kThousand = 1000;  // thousandths of a quantity per unit

bool multiply(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool add(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_add_overflow(a, b, &out); }

// n / d rounded half away from zero; d > 0.
std::int64_t divideRounded(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d, r = n % d;
  const std::int64_t twice = r < 0 ? -r : r;
  return twice >= d - twice ? q + (n < 0 ? -1 : 1) : q;
}

// n / d rounded up; d > 0.
std::int64_t divideUp(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return n % d > 0 ? q + 1 : q;
}

// The unit price before the discount, at whole hundredths rounded as money
// values are: the magnitude of (price + discount / quantity) x 100 plus 0.1,
// cut, with its sign.
bool priceBeforeDiscount(const PositionFigures& f, std::int64_t& price) {
  std::int64_t scaled = 0, numerator = 0;  // numerator / quantity = hundredths
  if (!multiply(f.priceWithDiscount, f.quantity, scaled) ||
      !multiply(f.discount, kThousand, numerator) || !add(scaled, numerator, numerator))
    return false;
  const bool negative = numerator < 0;
  if (numerator == INT64_MIN) return false;
  std::int64_t magnitude = negative ? -numerator : numerator, tenfold = 0, denominator = 0;
  // trunc(m / q + 0.1) = (10 m + q) / (10 q)
  if (!multiply(magnitude, 10, tenfold) || !add(tenfold, f.quantity, tenfold) ||
      !multiply(f.quantity, 10, denominator))
    return false;
  magnitude = tenfold / denominator;
  price = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool registerSum(std::int64_t price, std::int64_t quantity, std::int64_t discount, std::int64_t& sum) {
  std::int64_t product = 0;
  if (!multiply(price, quantity, product)) return false;
  return !__builtin_sub_overflow(divideRounded(product, kThousand), discount, &sum);
}

bool hostAmount(std::int64_t priceWithDiscount, std::int64_t quantity, std::int64_t& amount) {
  return registerSum(priceWithDiscount, quantity, 0, amount);
}

bool pricePosition(const PositionFigures& f, PriceBase base, PositionPrice& out) {
  std::int64_t proposed = f.priceWithDiscount;
  if (base == PriceBase::BeforeDiscount && !priceBeforeDiscount(f, proposed)) return false;
  std::int64_t sum = 0;
  if (f.discount >= 0 && registerSum(proposed, f.quantity, f.discount, sum) && sum == f.amount) {
    out = {proposed, f.discount};
    return true;
  }
  // The smallest whole hundredth whose position sum covers amount + discount;
  // the discount then takes the sum down to the amount exactly.
  std::int64_t target = 0, scaled = 0, gross = 0;
  if (!add(f.amount, f.discount > 0 ? f.discount : 0, target) || !multiply(target, kThousand, scaled))
    return false;
  const std::int64_t price = divideUp(scaled, f.quantity);
  if (!registerSum(price, f.quantity, 0, gross)) return false;
  std::int64_t discount = 0;
  if (__builtin_sub_overflow(gross, f.amount, &discount)) return false;
  out = {price, discount};
  return true;
}

}  // namespace driver
