#include <gtest/gtest.h>

#include "driver/position_price.h"

namespace {

using driver::PositionFigures;
using driver::PositionPrice;
using driver::PriceBase;

// Figures in hundredths and thousandths; amount -1: the host gave none and
// it is price with discount x quantity.
PositionFigures figures(std::int64_t quantity, std::int64_t price, std::int64_t discount, std::int64_t amount) {
  PositionFigures f{quantity, price, discount, amount};
  if (amount < 0) {
    EXPECT_TRUE(driver::hostAmount(price, quantity, f.amount));
  }
  return f;
}

TEST(PositionPrice, RegisterSumMatchesTheHostAmount) {
  const struct {
    const char* what;
    PriceBase base;
    PositionFigures f;
    std::int64_t price, discount;
  } cases[] = {
      // 0.5 at 0.04, discount 0.01: the unit price before the discount
      {"receipt, already exact", PriceBase::BeforeDiscount, figures(500, 4, 1, -1), 6, 1},
      // 3 at 33.33, discount 0.01, amount 99.99: 33.33 x 3 - 0.01 would be 99.98
      {"receipt, a cent short", PriceBase::BeforeDiscount, figures(3000, 3333, 1, 9999), 3334, 3},
      {"receipt, no discount", PriceBase::BeforeDiscount, figures(2000, 500, 0, -1), 500, 0},
      {"receipt, 1.5 kg at 99.90 less 0.01", PriceBase::BeforeDiscount, figures(1500, 9990, 1, 14984), 9990, 1},
      // a negative discount is never sent: the price comes down instead
      {"receipt, negative discount", PriceBase::BeforeDiscount, figures(1000, 1000, -1, -1), 1000, 0},
      {"receipt, negative discount below", PriceBase::BeforeDiscount, figures(1000, 1000, -1, 999), 999, 0},
      // a correction proposes the price with discount: the discount would count twice
      {"correction, 0.5 at 0.04 less 0.01", PriceBase::WithDiscount, figures(500, 4, 1, -1), 6, 1},
      {"correction, 3 at 33.33 less 0.01", PriceBase::WithDiscount, figures(3000, 3333, 1, 9999), 3334, 3},
      {"correction, no discount", PriceBase::WithDiscount, figures(3000, 3333, 0, -1), 3333, 0},
  };
  for (const auto& c : cases) {
    PositionPrice out;
    ASSERT_TRUE(driver::pricePosition(c.f, c.base, out)) << c.what;
    EXPECT_EQ(c.price, out.price) << c.what;
    EXPECT_EQ(c.discount, out.discount) << c.what;
    std::int64_t sum = 0;
    ASSERT_TRUE(driver::registerSum(out.price, c.f.quantity, out.discount, sum));
    EXPECT_EQ(c.f.amount, sum) << c.what;
  }
}

// Over a grid of positions, with and without the host's amount: the
// register's sum is always the host's amount and the discount never negative.
TEST(PositionPrice, EveryPositionSumsToItsAmount) {
  for (PriceBase base : {PriceBase::BeforeDiscount, PriceBase::WithDiscount})
    for (std::int64_t q : {1, 3, 7, 333, 500, 1000, 1001, 1500, 2999, 12345})
      for (std::int64_t p : {0, 1, 4, 33, 3333, 9999, 123456})
        for (std::int64_t d : {-5, 0, 1, 2, 17, 100})
          for (std::int64_t delta : {-1, 0, 1, 7}) {
            PositionFigures f = figures(q, p, d, -1);
            f.amount += delta;  // the host's own rounding of its amount
            if (f.amount < 0) continue;
            PositionPrice out;
            ASSERT_TRUE(driver::pricePosition(f, base, out));
            std::int64_t sum = 0;
            ASSERT_TRUE(driver::registerSum(out.price, q, out.discount, sum));
            EXPECT_EQ(f.amount, sum) << q << " " << p << " " << d << " " << delta;
            EXPECT_GE(out.discount, 0) << q << " " << p << " " << d << " " << delta;
            EXPECT_GE(out.price, 0);
          }
}

TEST(PositionPrice, OverflowIsRefusedNotWrapped) {
  PositionPrice out;
  const std::int64_t huge = INT64_MAX / 100;
  EXPECT_FALSE(driver::pricePosition({1000000, huge, 0, huge}, PriceBase::BeforeDiscount, out));
  std::int64_t amount = 0;
  EXPECT_FALSE(driver::hostAmount(huge, 1000000, amount));
}

}  // namespace
