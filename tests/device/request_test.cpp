/*
 * Pins down the exact text a device request turns into. Each test chains set calls on a Request
 * and compares text() with a literal, and the last one compares it with what nlohmann::json dumps
 * for the same keys and values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "device/request.h"

namespace {

using device::Request;
namespace key = device::key;

TEST(Request, EmptyIsJsonNull) {
  EXPECT_EQ("null", Request().text());
  EXPECT_TRUE(Request().empty());
}

TEST(Request, CompactWithKeysInByteOrder) {
  Request r;
  // The keys are set out of order on purpose, so the expected text shows sorting and not insertion
  // order. The std::uint8_t has to print as the number 5, not as a character.
  r.set(key::user_name, "Кассир Иванов").set(key::doc_kind, 1).set(key::taxcode, std::uint8_t{5});
  r.set(key::cash, std::int64_t{-1234567890123}).set(key::user_inn, std::string("7700"));
  EXPECT_EQ(R"({"cash":-1234567890123,"doc_kind":1,"taxcode":5,"user_inn":"7700",)"
            R"("user_name":"Кассир Иванов"})",
            r.text());
  EXPECT_TRUE(r.has(key::cash));
  EXPECT_FALSE(r.has(key::credit));
}

TEST(Request, LaterValueReplacesEarlierOne) {
  Request r;
  r.set(key::text, "a").set(key::text, 2);
  EXPECT_EQ(R"({"text":2})", r.text());
  // Both identifiers of fd_number (24 and 59) name one key.
  r.set(24, "1").set(key::fd_number, "2");
  EXPECT_EQ(R"({"fd_number":"2","text":2})", r.text());
}

TEST(Request, UnknownKeyIsNotSent) {
  Request r;
  // Neither 55 nor 0 names a key, so both values are dropped while the chain goes on.
  r.set(55, 1).set(0, "x");
  EXPECT_TRUE(r.empty());
  EXPECT_EQ("null", r.text());
}

TEST(Request, TextsAreEscapedOnlyWhereJsonNeedsIt) {
  Request r;
  r.set(key::text, "a\"b\\c\n\t/ё");
  EXPECT_EQ("{\"text\":\"a\\\"b\\\\c\\n\\t/ё\"}", r.text());
}

TEST(Request, BadUtf8IsReplacedNotThrown) {
  Request r;
  // Each bad byte gives its own U+FFFD (EF BF BD). The "c" is a separate literal because \xfec
  // would read as one escape.
  r.set(key::name, std::string("ab\xff\xfe") + "c");
  EXPECT_EQ("{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD" "c\"}", r.text());
  r.set(key::name, static_cast<const char*>(nullptr));
  EXPECT_EQ(R"({"name":""})", r.text());
}

// The request's text is what the JSON library prints for the same object,
// byte for byte, for every ASCII character, Cyrillic, four-byte characters
// and bytes that are not UTF-8.
TEST(Request, SameTextAsTheJsonLibrary) {
  std::string ascii;
  // Starts at 1; NUL is covered below by a string with an explicit length of 10.
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  const std::string texts[] = {
      "",
      ascii,
      std::string("nul\0inside", 10),
      "Кассир Иванов ё Ё №",
      "\xF0\x9F\x98\x80 four bytes",
      "\xED\xA0\x80 surrogate",
      "\xC0\xAF overlong",
      "cut \xE2\x82",
      "\xFF\xFE",
      "\x7F\x1F\x01",
  };
  for (const std::string& t : texts) {
    Request r;
    r.set(key::text, t).set(key::name, "n").set(key::cash, std::int64_t{-9223372036854775807 - 1});
    // The shift gives 9223372036854775807, the largest value that the signed side can match.
    r.set(key::doc_kind, std::uint64_t{18446744073709551615u} >> 1);
    nlohmann::json expected;
    expected["text"] = t;
    expected["name"] = "n";
    expected["cash"] = std::int64_t{-9223372036854775807 - 1};
    expected["doc_kind"] = std::int64_t{9223372036854775807};
    EXPECT_EQ(expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), r.text())
        << t;
  }
}

}  // namespace
