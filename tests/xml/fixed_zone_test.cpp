#include <gtest/gtest.h>

#include <ctime>

#include "xml/value_forms.h"

namespace {

// Runs with TZ=UTC-3 (three hours east); skips where the C run-time ignores TZ.
class FixedZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::time_t zero = 0;
    if (std::localtime(&zero)->tm_hour != 3) GTEST_SKIP() << "the C run-time does not follow TZ";
  }
};

TEST_F(FixedZone, EpochIsThreeInTheMorning) {
  EXPECT_EQ(xml::formatDateTime(0), "1970-01-01T03:00:00");
  EXPECT_EQ(xml::parseDateTime("1970-01-01T03:00:00"), 0);
  EXPECT_EQ(xml::formatDateTime(1575720000), "2019-12-07T15:00:00");
}

TEST_F(FixedZone, LocalTimesBeforeTheEpochGiveZero) {
  // 02:59:59 local is one second before 1970 in UTC.
  EXPECT_EQ(xml::parseDateTime("1970-01-01T02:59:59"), 0);
  EXPECT_EQ(xml::parseDateTime("1970-01-01T03:00:01"), 1);
}

}  // namespace
