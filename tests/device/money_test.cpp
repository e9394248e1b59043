/*
 * Checks the conversion of floating-point amounts and quantities into scaled integers. Both end in
 * ten-thousandths, but money keeps two decimals and quantities three, so finer digits vanish
 * before the last scaling. Refusal is tested through the return value and, for money, the cleared
 * output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "device/money.h"

namespace {

struct Case {
  double x;
  std::int64_t expected;
};

TEST(Money, MoneyValueAtWholeHundredths) {
  // 0.5, 0.01 and 0.005 are the worked examples; negative amounts mirror.
  const Case cases[] = {{0.5, 5000},     {0.01, 100},     {0.005, 0},       {99.99, 999900},
                        {1000.0, 10000000}, {-150.5, -1505000}, {-0.01, -100}, {-99.99, -999900},
                        {0.0, 0},        {12.345, 123400}, {-12.345, -123400}};
  for (const Case& c : cases) {
    // No case expects -1, so an output left unwritten fails the comparison.
    std::int64_t out = -1;
    ASSERT_TRUE(device::moneyValue(c.x, out)) << c.x;
    EXPECT_EQ(out, c.expected) << c.x;
  }
}

TEST(Money, QuantityValueAtWholeThousandths) {
  // 0.3333 keeps 333 thousandths, and ten times that is 3330.
  const Case cases[] = {{1.5, 15000}, {0.3333, 3330}, {3.0, 30000}, {0.001, 10}, {-2.5, -25000}};
  for (const Case& c : cases) {
    std::int64_t out = -1;
    ASSERT_TRUE(device::quantityValue(c.x, out)) << c.x;
    EXPECT_EQ(out, c.expected) << c.x;
  }
}

// The intermediate step alone: 33.33 stops at 3333 here, where moneyValue would go on to 333300.
TEST(Money, HundredthsAndThousandthsBeforeScaling) {
  std::int64_t out = 0;
  ASSERT_TRUE(device::toHundredths(33.33, out));
  EXPECT_EQ(out, 3333);
  ASSERT_TRUE(device::toHundredths(-0.07, out));
  EXPECT_EQ(out, -7);
  ASSERT_TRUE(device::toThousandths(0.5, out));
  EXPECT_EQ(out, 500);
}

TEST(Money, NonFiniteAndOversizedValuesAreRefused) {
  const double refused[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300, -1e300, 1e17};
  for (double x : refused) {
    // Starts nonzero to show that a refusal writes 0.
    std::int64_t out = 5;
    EXPECT_FALSE(device::moneyValue(x, out)) << x;
    EXPECT_EQ(out, 0) << x;
    EXPECT_FALSE(device::quantityValue(x, out)) << x;
  }
  // The largest amount the device's ten-thousandths hold still converts.
  std::int64_t out = 0;
  // 9.0e14 times 10000 is 9e18, just under the 64-bit limit of about 9.22e18; 1e17 would need
  // 1e21.
  EXPECT_TRUE(device::moneyValue(9.0e14, out));
  EXPECT_EQ(out, 9000000000000000000LL);
}

}  // namespace
