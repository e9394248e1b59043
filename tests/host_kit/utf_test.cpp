/*
 * Checks the UTF-16 and UTF-8 conversions in both directions with tables of short texts, and
 * isUtf8 alongside them. Broken input is never dropped: it turns into U+FFFD, whose UTF-8 form is
 * EF BF BD.
 */
#include "host_kit/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host_kit::isUtf8;
using host_kit::toUtf16;
using host_kit::toUtf8;

TEST(HostKitUtf, Utf16ToUtf8WritesWhatConvertsAndReplacesUnpairedSurrogates) {
  const struct {
    const char* name;
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {"ascii", u"Zelvar", "Zelvar"},
      {"two bytes", u"\u0416", "\xD0\x96"},
      {"three bytes", u"\u20AC", "\xE2\x82\xAC"},
      {"a pair", std::u16string{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {"high, then no low", std::u16string{0xD800, u'a'}, "\xEF\xBF\xBD" "a"},
      {"high at the end", std::u16string{u'a', 0xDBFF}, "a\xEF\xBF\xBD"},
      {"low alone", std::u16string{0xDC00, u'b'}, "\xEF\xBF\xBD" "b"},
      {"low before high", std::u16string{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.utf8, toUtf8(c.text.data(), c.text.size())) << c.name;
    EXPECT_TRUE(isUtf8(toUtf8(c.text.data(), c.text.size()))) << c.name;
  }
  // Without a length, null gives an empty text.
  EXPECT_EQ("", toUtf8(nullptr));
  EXPECT_EQ("\xD0\x96", toUtf8(u"\u0416"));
}

// One U+FFFD stands for each bad byte, not for each broken sequence: E2 82 cut short gives two,
// and F4 90 80 80 gives four.
TEST(HostKitUtf, Utf8ToUtf16ReplacesEachMalformedByte) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string text;
    bool wellFormed;
  } cases[] = {
      {"two bytes", "\xD0\x96", u"\u0416", true},
      {"four bytes", "\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}, true},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"cut short", "a\xE2\x82", u"a\uFFFD\uFFFD", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"lone continuation", "\x80z", u"\uFFFDz", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, toUtf16(c.utf8)) << c.name;
    EXPECT_EQ(c.wellFormed, isUtf8(c.utf8)) << c.name;
  }
}

}  // namespace
