/*
 * Fixes the text forms of the values that go into XML attributes, and the reading of bit lists
 * back into masks. Each test runs a table of inputs and expected results through free functions
 * that share no state, so a row can be added or moved freely.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "xml/value_forms.h"

namespace {

// Seventeen digits are enough to read a double back exactly, which is why 0.1 shows its binary
// remainder. Trailing zeros are dropped, and 1e21 needs an exponent.
TEST(ValueForms, RealsPrintWithSeventeenSignificantDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.34, "12.34"},     {0.1, "0.10000000000000001"}, {99.99, "99.989999999999995"},
               {100, "100"},         {0, "0"},                     {-150.5, "-150.5"},
               {1e21, "1e+21"},      {1000000, "1000000"}};
  for (const auto& c : cases) EXPECT_EQ(xml::realText(c.value), c.text) << c.text;
}

TEST(ValueForms, DecimalsKeepTheirSignedness) {
  EXPECT_EQ(xml::signedText(INT32_MIN), "-2147483648");
  EXPECT_EQ(xml::unsignedText(UINT32_MAX), "4294967295");
  EXPECT_EQ(xml::unsignedText(65536), "65536");
}

// Only the low eight bits are listed: 0x180 has bits 7 and 8 set and gives "7".
TEST(ValueForms, FormatBitList) {
  const struct {
    std::uint32_t value;
    const char* text;
  } cases[] = {{0, ""}, {5, "0,2"}, {0x21, "0,5"}, {0xFF, "0,1,2,3,4,5,6,7"}, {0x180, "7"},
               {0xFFFFFF00u, ""}};
  for (const auto& c : cases) EXPECT_EQ(xml::formatBitList(c.value), c.text) << c.value;
}

// A refused text still yields the bits that could be read: "2x" gives mask 4 from its leading 2,
// with wellFormed false.
TEST(ValueForms, ParseBitList) {
  const struct {
    const char* text;
    unsigned mask;
    bool wellFormed;
  } cases[] = {
      {"", 0, true},
      {",0,,2,", 5, true},
      {" 1 , 3 ", 10, true},      // blanks around pieces are trimmed
      {"0,1,2,3,4,5,6,7", 0xFF, true},
      {"5,5", 0x20, true},
      {", ,", 0, true},           // pieces of blanks are empty pieces
      {"8", 0, false},            // out of range: no bit, and refused
      {"abc", 1, false},          // reads as 0, and refused
      {"2x", 4, false},
      {"-1", 0, false},
      {"1 2", 2, false},          // a blank inside a piece
      {"0,99999999999999999999", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const xml::BitList list = xml::parseBitList(c.text);
    EXPECT_EQ(list.mask, c.mask);
    EXPECT_EQ(list.wellFormed, c.wellFormed);
  }
}

TEST(ValueForms, FfdVersionTexts) {
  const struct {
    std::int32_t code;
    const char* registerText;
    const char* driveText;
  } cases[] = {{1, "1.0", "1.0"}, {2, "1.0.5", "1.1"}, {3, "1.1", "1.1"},
               {0, nullptr, nullptr}, {4, nullptr, nullptr}, {-1, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const char* r = xml::registerFfdText(c.code);
    const char* d = xml::driveFfdText(c.code);
    // A null result becomes "(none)" first, because a std::string cannot be built from a null
    // pointer.
    EXPECT_EQ(r ? std::string(r) : "(none)", c.registerText ? c.registerText : "(none)");
    EXPECT_EQ(d ? std::string(d) : "(none)", c.driveText ? c.driveText : "(none)");
  }
}

}  // namespace
