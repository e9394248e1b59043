#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "xml/check_package.h"
#include "xml/number_text.h"

namespace {

TEST(NumberText, IntegersReadAsPercentD) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"3a", 3},           {"  +12", 12},         {"\t\n-7", -7},      {" - 3", 0},
      {"abc", 0},          {"", 0},               {"1,5", 1},          {"0x10", 0},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      // beyond 32 bits: the nearest end of the range, never a wrapped value
      {"4294967297", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, xml::readInteger(c.text)) << c.text;
  EXPECT_EQ(0, xml::readInteger(nullptr));
}

TEST(NumberText, RealsReadAsPercentLfInTheCLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1,5", 1.0},       {"12,50", 12.0},     {"99.99", 99.99},   {"  -2.5e2x", -250.0},
      {".5", 0.5},        {".", 0.0},          {"-", 0.0},         {"", 0.0},
      {"1e", 1.0},        {"1e+", 1.0},        {"100ergs", 100.0}, {"+-1", 0.0},
      {"0x1p3", 8.0},     {"0x.8", 0.5},       {"0x", 0.0},        {"inf", inf},
      {"-Infinity", -inf}, {"1e400", inf},     {"-1e400", -inf},   {"1e-400", 0.0},
      {"0x1p2000", inf},  {"1.5E+3", 1500.0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, xml::readReal(c.text)) << c.text;
  EXPECT_TRUE(std::isnan(xml::readReal("nan")));
  EXPECT_TRUE(std::isnan(xml::readReal(" -nan(12)")));
  EXPECT_EQ(0.0, xml::readReal(nullptr));
}

// Under a locale whose decimal mark is a comma the reader still takes the
// point, and reading a package leaves the process locale as it was.
TEST(NumberText, ProcessLocaleNeitherUsedNorChanged) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* commaLocale = nullptr;
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "German_Germany.1252", "Russian_Russia.1251"}) {
    if (std::setlocale(LC_ALL, name)) {
      commaLocale = name;
      break;
    }
  }
  if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma on this system";
  const std::string set = std::setlocale(LC_ALL, nullptr);
  ASSERT_STREQ(",", std::localeconv()->decimal_point);
  EXPECT_EQ(1.5, xml::readReal("1.5"));
  EXPECT_EQ(1.0, xml::readReal("1,5"));
  const xml::CheckPackage package(
      R"(<R><Positions><FiscalString Quantity="2.5" PriceWithDiscount="0,5"/></Positions></R>)");
  EXPECT_EQ(set, std::setlocale(LC_ALL, nullptr));
  std::setlocale(LC_ALL, before.c_str());
  ASSERT_EQ(1u, package.positions.size());
  EXPECT_EQ(2.5, package.positions[0].quantity);
  EXPECT_EQ(0.0, package.positions[0].priceWithDiscount);
}

}  // namespace
