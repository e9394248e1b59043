/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. Well-formed text must come
 * back unchanged with the flag true; malformed input still converts, with U+FFFD in place of the
 * bad parts and the flag false.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf.h"

using platform::WideChar;
using platform::WideString;

namespace {

// Building text from numbers allows lone surrogates, which a string literal cannot portably hold.
WideString units(std::initializer_list<unsigned> list) {
  WideString out;
  for (unsigned u : list) out += static_cast<WideChar>(u);
  return out;
}

TEST(Utf, WellFormedTextRoundTrips) {
  struct Case {
    std::string utf8;
    WideString utf16;
  };
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00. The text with a NUL inside needs its explicit length, or it would end
  // after `a`.
  const Case cases[] = {
      {"", {}},
      {"zelvar 3", units({'z', 'e', 'l', 'v', 'a', 'r', ' ', '3'})},
      {"\xD0\x9A\xD0\x9A\xD0\xA2", units({0x41A, 0x41A, 0x422})},                  // ККТ
      {"\xE2\x82\xAC", units({0x20AC})},                                          // euro sign
      {"\xF0\x9F\x98\x80", units({0xD83D, 0xDE00})},                              // U+1F600
      {"\xF4\x8F\xBF\xBF", units({0xDBFF, 0xDFFF})},                              // U+10FFFF
      {std::string("a\0b", 3), units({'a', 0, 'b'})},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(platform::utf8ToUtf16(c.utf8, &ok), c.utf16) << c.utf8;
    EXPECT_TRUE(ok) << c.utf8;
    EXPECT_EQ(platform::utf16ToUtf8(c.utf16, &ok), c.utf8) << c.utf8;
    EXPECT_TRUE(ok) << c.utf8;
  }
}

TEST(Utf, MalformedUtf8IsReplacedAndReported) {
  const WideChar bad = 0xFFFD;
  struct Case {
    std::string utf8;
    WideString expected;
  };
  // A sequence cut short gives one replacement for its valid start, so E2 82 becomes one unit.
  // Where the second byte can never follow the first, each byte is replaced alone: ED A0 80
  // becomes three.
  const Case cases[] = {
      {"\x80", {bad}},                                  // stray continuation byte
      {"a\xFF" "b", units({'a', bad, 'b'})},            // byte never used
      {"\xC0\x80", units({bad, bad})},                  // overlong NUL
      {"\xE0\x80\x80", units({bad, bad, bad})},         // overlong three-byte form
      {"\xED\xA0\x80", units({bad, bad, bad})},         // encoded surrogate
      {"\xF4\x90\x80\x80", units({bad, bad, bad, bad})},  // above U+10FFFF
      {"\xE2\x82", {bad}},                              // cut short at the end
      {"\xE2\x82z", units({bad, 'z'})},                 // cut short before ASCII
      {"\xD0", {bad}},
  };
  for (const Case& c : cases) {
    // Starts true, so the conversion itself has to clear it.
    bool ok = true;
    EXPECT_EQ(platform::utf8ToUtf16(c.utf8, &ok), c.expected);
    EXPECT_FALSE(ok);
  }
}

TEST(Utf, UnpairedSurrogatesAreReplacedAndReported) {
  const WideString cases[] = {
      units({0xD800}),            // high at the end
      units({0xD800, 'a'}),       // high before a non-surrogate
      units({0xDC00}),            // low alone
      units({0xDE00, 0xD83D}),    // pair in the wrong order
  };
  for (const WideString& c : cases) {
    bool ok = true;
    const std::string out = platform::utf16ToUtf8(c, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);
    // One replacement stands for each bad unit, so the length survives: D800 followed by `a` comes
    // back as two units.
    EXPECT_EQ(platform::utf8ToUtf16(out, &ok).size(), c.size());
  }
}

}  // namespace
