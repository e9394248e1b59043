#include <gtest/gtest.h>

#include <cstdint>

#include "support/local_time_text.h"
#include "xml/value_forms.h"

namespace {

// 1970, a winter and a summer day (daylight saving where the zone has it)
// and the last second of a leap day.
const std::int64_t kTimes[] = {0, 1576000000, 1593561600, 1583020799};

TEST(DateTime, FormatsLocalTimeAndParsesItBack) {
  for (std::int64_t seconds : kTimes) {
    SCOPED_TRACE(seconds);
    const std::string text = xml::formatDateTime(seconds);
    EXPECT_EQ(text, localTimeText(seconds));
    EXPECT_EQ(xml::parseDateTime(text), seconds);
  }
}

// Past 2038, where a 32-bit C library time (the 32-bit Windows build's
// time_t) can no longer give the expected text: midsummer noon UTC is the
// same day in every zone.
TEST(DateTime, TimesPastThe32BitRange) {
  const struct {
    std::int64_t seconds;
    const char* day;
  } cases[] = {{4118083200 + 43200, "2100-07-01T"}, {32519318400 + 43200, "3000-07-01T"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const std::string text = xml::formatDateTime(c.seconds);
    EXPECT_EQ(text.substr(0, 11), c.day);
    EXPECT_EQ(xml::parseDateTime(text), c.seconds);
  }
}

TEST(DateTime, TimesWithoutLocalFormGiveTheEmptyDate) {
  for (std::int64_t seconds : {INT64_C(-1), INT64_MIN, xml::kLatestSeconds + 1, INT64_MAX}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(xml::formatDateTime(seconds), "0001-01-01T00:00:00");
  }
}

TEST(DateTime, ParsingNeedsAllSixFields) {
  const std::int64_t noon = 1575720000;  // 2019-12-07 12:00:00 UTC
  const std::string text = localTimeText(noon);
  struct Case {
    std::string text;
    std::int64_t expected;
  } cases[] = {
      {text, noon},
      {text + "+03:00", noon},             // what follows the seconds is ignored
      {"  " + text, noon},                 // leading blanks
      {text.substr(0, 10), 0},             // a date without a time
      {text.substr(0, 16), 0},             // no seconds
      {"", 0},
      {"yesterday", 0},
      {text.substr(0, 10) + " " + text.substr(11), 0},  // a blank for the T
      {"0001-01-01T00:00:00", 0},          // the host's empty date
      {"1969-12-31T00:00:00", 0},          // before 1970 in every zone
      {"3001-01-02T00:00:00", 0},          // past the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xml::parseDateTime(c.text), c.expected);
  }
}

TEST(DateTime, ParsingNormalisesOutOfRangeFields) {
  EXPECT_EQ(xml::parseDateTime("2019-13-07T12:00:00"), xml::parseDateTime("2020-01-07T12:00:00"));
  EXPECT_EQ(xml::parseDateTime("2019-12-31T23:59:60"), xml::parseDateTime("2020-01-01T00:00:00"));
  EXPECT_EQ(xml::parseDateTime("2020-02-30T00:00:00"), xml::parseDateTime("2020-03-01T00:00:00"));
}

}  // namespace
