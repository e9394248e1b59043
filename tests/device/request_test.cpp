#include <gtest/gtest.h>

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
  // Both identifiers of fd_number name one key.
  r.set(key::fd_number_alias, "1").set(key::fd_number, "2");
  EXPECT_EQ(R"({"fd_number":"2","text":2})", r.text());
}

TEST(Request, UnknownKeyIsNotSent) {
  Request r;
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
  r.set(key::name, std::string("ab\xff\xfe") + "c");
  EXPECT_EQ("{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD" "c\"}", r.text());
  r.set(key::name, static_cast<const char*>(nullptr));
  EXPECT_EQ(R"({"name":""})", r.text());
}

}  // namespace
