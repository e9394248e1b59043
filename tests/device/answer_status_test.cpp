// The quick status reader: it reads plain answers, gives up on everything
// else, and whenever it reads, the full reader reads the same numbers.
#include <gtest/gtest.h>

#include <string>

#include "device/answer_status.h"
#include "device/zelvar_response.h"

using device::ZelvarResponse;

namespace {

struct Case {
  const char* text;
  bool reads;
  std::int32_t response, extended;
};

TEST(AnswerStatus, PlainAnswersReadOthersAreLeftToTheFullReader) {
  const Case cases[] = {
      {R"({"response":3,"extended":103})", true, 3, 103},
      {R"( {"extended":0 , "response":0, "data":{"a":[1,-2.5e+3,true,null,"x\"\\\/\n"],"b":{}}} )",
       true, 0, 0},
      {"{}", true, 0, 0},
      {R"({"response":null,"extended":true})", true, 0, 1},
      {R"({"response":false,"extended":-7})", true, 0, -7},
      {R"({"response":1,"response":4})", true, 4, 0},  // the last one counts, as in the full reader
      {R"({"response":999999999})", true, 999999999, 0},
      // Valid, but not plain: the full reader decides.
      {R"({"response":1000000000})", false, 0, 0},
      {R"({"response":1.0})", false, 0, 0},
      {R"({"response":1e2})", false, 0, 0},
      {R"({"response":"0"})", false, 0, 0},
      {R"({"response":{}})", false, 0, 0},
      {R"({"data":"\u0041"})", false, 0, 0},
      // A number that may lie beyond a double, which the full reader refuses.
      {R"({"response":0,"data":{"check_total":1e3080}})", false, 0, 0},
      {R"({"response":0,"data":{"n":1234567890123456789012345}})", false, 0, 0},
      {R"({"response":0,"data":{"n":-12.5e-99}})", true, 0, 0},
      {"{\"data\":\"\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80\"}", true, 0, 0},
      {"{\"data\":\"\x7F\"}", false, 0, 0},
      // Not UTF-8: the full reader refuses it.
      {"{\"data\":\"\xD0\"}", false, 0, 0},
      {"{\"data\":\"\xC0\xAF\"}", false, 0, 0},
      {"{\"data\":\"\xED\xA0\x80\"}", false, 0, 0},
      {"{\"data\":\"\xF4\x90\x80\x80\"}", false, 0, 0},
      {"{\"data\":\"\xFF\"}", false, 0, 0},
      // Not JSON, or not one object.
      {"", false, 0, 0},
      {"[]", false, 0, 0},
      {R"({"response":0} x)", false, 0, 0},
      {R"({"response":0,})", false, 0, 0},
      {R"({"response":01})", false, 0, 0},
      {R"({"response":-})", false, 0, 0},
      {R"({"data":[1,]})", false, 0, 0},
      {R"({"data":tru})", false, 0, 0},
      {"{\"data\":\"a\tb\"}", false, 0, 0},
      {R"({"data":"open)", false, 0, 0},
      {R"({"data":1.})", false, 0, 0},
      {R"({"data":.5})", false, 0, 0},
      {R"({'response':0})", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::int32_t response = -1, extended = -1;
    const bool reads = device::scanStatus(c.text, response, extended);
    EXPECT_EQ(c.reads, reads) << c.text;
    if (!reads) continue;
    EXPECT_EQ(c.response, response) << c.text;
    EXPECT_EQ(c.extended, extended) << c.text;
    const ZelvarResponse full(c.text);
    EXPECT_TRUE(full.valid()) << c.text;
    EXPECT_EQ(full.response, response) << c.text;
    EXPECT_EQ(full.extended, extended) << c.text;
  }
  std::int32_t r = 0, e = 0;
  EXPECT_FALSE(device::scanStatus(nullptr, r, e));
}

TEST(AnswerStatus, DeepNestingIsLeftToTheFullReader) {
  const std::string deep = "{\"data\":" + std::string(100, '[') + std::string(100, ']') + "}";
  std::int32_t r = 0, e = 0;
  EXPECT_FALSE(device::scanStatus(deep.c_str(), r, e));
  const std::string shallow = "{\"data\":" + std::string(50, '[') + std::string(50, ']') + "}";
  EXPECT_TRUE(device::scanStatus(shallow.c_str(), r, e));
}

}  // namespace
