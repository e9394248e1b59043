/*
 * Checks how the numeric fields of a package are read from text by readInteger and readReal. Both
 * answer with one of three results: absent, number or malformed. A field starts at 77 in every
 * case, so the tables show that only a number changes it and that the other two keep the earlier
 * value. Blanks around a number are accepted, but anything else left over makes the whole text
 * malformed.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/value_forms.h"

namespace {

using xml::NumberText;

constexpr NumberText kAbsent = NumberText::Absent;
constexpr NumberText kNumber = NumberText::Number;
constexpr NumberText kMalformed = NumberText::Malformed;

TEST(NumberText, IntegersAreReadWhole) {
  // The limits of 32 bits are tried from both sides. 4294967297 is 2^32 + 1 and would pass as 1 if
  // it were merely cut to 32 bits. The lowest value is written as -2147483647 - 1 because
  // 2147483648 does not fit a 32-bit int. A no-break space is not a blank to skip.
  const struct {
    const char* text;
    NumberText read;
    std::int32_t value;  // what the field holds after the read (it starts at 77)
  } cases[] = {
      {"12", kNumber, 12},          {"  +12\t", kNumber, 12},     {"\r\n-7 ", kNumber, -7},
      {"0", kNumber, 0},            {"-0", kNumber, 0},           {"007", kNumber, 7},
      {"2147483647", kNumber, 2147483647}, {"-2147483648", kNumber, -2147483647 - 1},
      {"", kAbsent, 77},            {"   ", kAbsent, 77},         {"\t\r\n", kAbsent, 77},
      {"3a", kMalformed, 77},       {"abc", kMalformed, 77},      {"1,5", kMalformed, 77},
      {"1.5", kMalformed, 77},      {"1 5", kMalformed, 77},      {"0x10", kMalformed, 77},
      {"- 3", kMalformed, 77},      {"+-1", kMalformed, 77},      {"+", kMalformed, 77},
      {"-", kMalformed, 77},        {"1e3", kMalformed, 77},      {"\xC2\xA0" "1", kMalformed, 77},
      {"2147483648", kMalformed, 77}, {"-2147483649", kMalformed, 77},
      {"4294967297", kMalformed, 77}, {"99999999999999999999", kMalformed, 77},
  };
  for (const auto& c : cases) {
    std::int32_t value = 77;
    EXPECT_EQ(c.read, xml::readInteger(c.text, value)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value) << '"' << c.text << '"';
  }
  std::int32_t value = 77;
  EXPECT_EQ(kAbsent, xml::readInteger(nullptr, value));
  EXPECT_EQ(77, value);
}

TEST(NumberText, RealsAreReadWhole) {
  // "inf", "nan" and "0x1p3" are forms that strtod accepts and this reader must refuse. 1E308
  // still fits a double, while 1e400 overflows and is malformed rather than infinite.
  const struct {
    const char* text;
    NumberText read;
    double value;  // the field starts at 77
  } cases[] = {
      {"99.99", kNumber, 99.99},     {" 12.50 ", kNumber, 12.5},   {"-2.5e2", kNumber, -250.0},
      {"+1.5E+3", kNumber, 1500.0},  {".5", kNumber, 0.5},         {"5.", kNumber, 5.0},
      {"1e-3", kNumber, 0.001},      {"0", kNumber, 0.0},          {"1E308", kNumber, 1e308},
      {"", kAbsent, 77},             {"  ", kAbsent, 77},
      {"12,50", kMalformed, 77},     {"1,5", kMalformed, 77},      {"1 500.00", kMalformed, 77},
      {"3a", kMalformed, 77},        {"abc", kMalformed, 77},      {"infinit", kMalformed, 77},
      {"inf", kMalformed, 77},       {"-Infinity", kMalformed, 77}, {"nan", kMalformed, 77},
      {"0x1p3", kMalformed, 77},     {".", kMalformed, 77},        {"-", kMalformed, 77},
      {"1.2.3", kMalformed, 77},     {"1e", kMalformed, 77},       {"1e+", kMalformed, 77},
      {"e5", kMalformed, 77},        {"+-1", kMalformed, 77},      {"--1", kMalformed, 77},
      {"100ergs", kMalformed, 77},   {"1e400", kMalformed, 77},    {"-1e400", kMalformed, 77},
  };
  for (const auto& c : cases) {
    double value = 77;
    EXPECT_EQ(c.read, xml::readReal(c.text, value)) << '"' << c.text << '"';
    // Exact comparison is intended: the text must give the same double as the literal in the
    // table.
    EXPECT_EQ(c.value, value) << '"' << c.text << '"';
  }
  double value = 77;
  EXPECT_EQ(kAbsent, xml::readReal(nullptr, value));
}

}  // namespace
