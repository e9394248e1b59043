// The answer records: envelope, typed reading of "data", defaults, and the
// malformed answers that make a record invalid.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "device/keys.h"
#include "device/zelvar_records.h"
#include "support/log_capture.h"

using device::ZelvarResponse;
using device::ZelvarResponseGetFdState;
using device::ZelvarResponseGetInfo;
using device::ZelvarResponseGetState;
using device::ZelvarResponseOpen;
using device::ZelvarResponseQuery;

namespace {

struct EnvelopeCase {
  const char* text;
  bool valid;
  std::int32_t response;
  std::int32_t extended;
};

TEST(ZelvarResponse, Envelope) {
  const EnvelopeCase cases[] = {
      {"{}", true, 0, 0},
      {R"({"response":null,"extended":null})", true, 0, 0},
      {R"({"response":true})", true, 1, 0},
      {R"({"response":false,"extended":true})", true, 0, 1},
      {R"({"response":3.9,"extended":103})", true, 3, 103},
      {R"({"response":-3.9})", true, -3, 0},
      {R"({"response":2147483647,"extended":-2147483648})", true, 2147483647, INT32_MIN},
      {R"({"response":0,"extended":114,"data":{}})", true, 0, 114},
      {R"( {"response" : 7} )", true, 7, 0},
      // Malformed: not one JSON object, or a status of a type no reader takes.
      {R"({"response":"3"})", false, 0, 0},
      {R"({"response":1,"extended":[103]})", false, 1, 0},
      {R"({"response":{}})", false, 0, 0},
      {R"({"response":1e300})", false, 0, 0},
      // A status beyond 32 bits is not read by its low bits (which could be 0).
      {R"({"response":4294967296})", false, 0, 0},
      {R"({"response":4294967298})", false, 0, 0},
      {R"({"response":18446744073709551615})", false, 0, 0},
      {R"({"response":-2147483649})", false, 0, 0},
      {R"({"response":0,"extended":4294967399})", false, 0, 0},
      {"", false, 0, 0},
      {"not json", false, 0, 0},
      {R"({"response":1)", false, 0, 0},
      {R"({} {})", false, 0, 0},
      {"[]", false, 0, 0},
      {"null", false, 0, 0},
      {"3", false, 0, 0},
      {"\"text\"", false, 0, 0},
  };
  for (const EnvelopeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ZelvarResponse r(c.text);
    EXPECT_EQ(c.valid, r.valid());
    EXPECT_EQ(c.response, r.response);
    EXPECT_EQ(c.extended, r.extended);
  }
}

TEST(ZelvarResponse, NoAnswerTextIsMalformed) {
  const ZelvarResponse r(static_cast<const char*>(nullptr));
  EXPECT_FALSE(r.valid());
  EXPECT_TRUE(r.document().is_null());
  const ZelvarResponseQuery q(static_cast<const char*>(nullptr));
  EXPECT_FALSE(q.valid());
  EXPECT_EQ(0, q.fd_number);
}

TEST(ZelvarResponse, KeepsTheParsedDocument) {
  std::string text = R"({"response":0,"data":{"serial":"77"}})";
  const ZelvarResponse r(text);
  text.assign("overwritten");
  EXPECT_EQ("77", r.document()["data"]["serial"]);
}

// The typed reader on its own: what each form accepts.
struct GetCase {
  const char* member;  // JSON value of "line_length"
  bool valid;
  std::int32_t as32;
};

TEST(ZelvarResponse, Get32BitForm) {
  const GetCase cases[] = {
      {"48", true, 48},          {"-7", true, -7},        {"true", true, 1},
      {"false", true, 0},        {"48.9", true, 48},      {"-48.9", true, -48},
      {"4294967344", true, 48},  {"null", true, 0},       {"\"48\"", false, 0},
      {"[48]", false, 0},        {"{}", false, 0},        {"1e19", false, 0},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.member);
    ZelvarResponse r("{}");
    const nlohmann::json data = nlohmann::json::parse(std::string(R"({"line_length":)") + c.member + "}");
    EXPECT_EQ(c.as32, r.get<std::int32_t>(data, device::key::line_length));
    EXPECT_EQ(c.valid, r.valid());
  }
}

TEST(ZelvarResponse, Get64BitFormRefusesBooleans) {
  ZelvarResponse r("{}");
  const auto data = nlohmann::json::parse(R"({"shift_cash":5000000000,"check_total":-2.5,"fd_tag":true})");
  EXPECT_EQ(5000000000LL, r.get<std::int64_t>(data, device::key::shift_cash));
  EXPECT_EQ(-2, r.get<std::int64_t>(data, device::key::check_total));
  EXPECT_TRUE(r.valid());
  EXPECT_EQ(0, r.get<std::int64_t>(data, device::key::fd_tag));
  EXPECT_FALSE(r.valid());
}

TEST(ZelvarResponse, GetTextFormAcceptsOnlyStrings) {
  ZelvarResponse r("{}");
  const auto data = nlohmann::json::parse(R"({"serial":"Зельвар 77","version":3})");
  EXPECT_EQ("Зельвар 77", r.get<std::string>(data, device::key::serial));
  EXPECT_TRUE(r.valid());
  EXPECT_EQ("", r.get<std::string>(data, device::key::version));
  EXPECT_FALSE(r.valid());
}

TEST(ZelvarResponse, GetGivesDefaultsWithoutAnObjectOrKey) {
  ZelvarResponse r("{}");
  const auto data = nlohmann::json::parse(R"({"serial":"77","":"empty key"})");
  EXPECT_EQ("", r.get<std::string>(data, device::key::version));       // missing
  EXPECT_EQ("", r.get<std::string>(data, 55));                          // not in the table
  EXPECT_EQ("", r.get<std::string>(nlohmann::json::array({"77"}), device::key::serial));
  EXPECT_EQ(0, r.get<std::int32_t>(nlohmann::json(5), device::key::serial));
  EXPECT_TRUE(r.valid());
}

TEST(ZelvarResponseGetInfo, DefaultsAndFlashBank) {
  const ZelvarResponseGetInfo none("{}");
  EXPECT_TRUE(none.valid());
  EXPECT_EQ(-1, none.flash_bank);
  EXPECT_EQ("", none.serial);
  EXPECT_EQ("", none.version);
  EXPECT_EQ(0, none.flash_size);
  EXPECT_EQ(0, none.goods_count);
  EXPECT_EQ(0, none.boot_version);
  EXPECT_EQ(0, none.line_length);

  // A "data" that is present but no object reads as empty: flash_bank 0.
  for (const char* text : {R"({"data":{}})", R"({"data":null})", R"({"data":[1,2]})",
                           R"({"data":"x"})", R"({"data":5})", R"({"data":true})"}) {
    SCOPED_TRACE(text);
    const ZelvarResponseGetInfo r(text);
    EXPECT_TRUE(r.valid());
    EXPECT_EQ(0, r.flash_bank);
    EXPECT_EQ(0, r.line_length);
  }
}

TEST(ZelvarResponseGetInfo, ReadsEveryMember) {
  const ZelvarResponseGetInfo r(
      R"({"response":0,"data":{"serial":"0012345678","version":"3.1.12","flash_bank":2,)"
      R"("flash_size":4096,"goods_count":100,"boot_version":7,"line_length":48}})");
  EXPECT_TRUE(r.valid());
  EXPECT_EQ("0012345678", r.serial);
  EXPECT_EQ("3.1.12", r.version);
  EXPECT_EQ(2, r.flash_bank);
  EXPECT_EQ(4096, r.flash_size);
  EXPECT_EQ(100, r.goods_count);
  EXPECT_EQ(7, r.boot_version);
  EXPECT_EQ(48, r.line_length);
}

TEST(ZelvarResponseGetInfo, MemberOfWrongTypeMakesItInvalid) {
  const ZelvarResponseGetInfo r(R"({"data":{"line_length":"x","serial":"77"}})");
  EXPECT_FALSE(r.valid());
  EXPECT_EQ(0, r.line_length);
  EXPECT_EQ("77", r.serial);  // what could be read still is
}

TEST(ZelvarResponseOpen, ReadsSerialAndVersion) {
  const ZelvarResponseOpen r(R"({"data":{"serial":"77","version":"3.1.12"}})");
  EXPECT_TRUE(r.valid());
  EXPECT_EQ("77", r.serial);
  EXPECT_EQ("3.1.12", r.version);
  const ZelvarResponseOpen wrong(R"({"data":{"serial":77}})");
  EXPECT_FALSE(wrong.valid());
  EXPECT_EQ("", wrong.serial);
}

TEST(ZelvarResponseGetState, ReadsEveryMember) {
  const ZelvarResponseGetState r(
      R"({"data":{"dev_context":256,"fd_mode":3,"fd_ext_mode":1,"agents":5,"taxcode":9,)"
      R"("fd_number":"9999078900001234","regnum":"0000000001012345","company_name":"ООО «Ромашка»",)"
      R"("company_inn":"7700000000","sale_address":"Москва","sale_location":"Магазин",)"
      R"("ofd_name":"ОФД","ofd_inn":"7700000001","fns_site":"www.nalog.gov.ru",)"
      R"("sender_email":"kkt@example.ru","automat_number":"A1"}})");
  EXPECT_TRUE(r.valid());
  EXPECT_EQ(256, r.dev_context);
  EXPECT_EQ(3, r.fd_mode);
  EXPECT_EQ(1, r.fd_ext_mode);
  EXPECT_EQ(5, r.agents);
  EXPECT_EQ(9, r.taxcode);
  EXPECT_EQ("9999078900001234", r.fd_number);
  EXPECT_EQ("0000000001012345", r.regnum);
  EXPECT_EQ("ООО «Ромашка»", r.company_name);
  EXPECT_EQ("7700000000", r.company_inn);
  EXPECT_EQ("Москва", r.sale_address);
  EXPECT_EQ("Магазин", r.sale_location);
  EXPECT_EQ("ОФД", r.ofd_name);
  EXPECT_EQ("7700000001", r.ofd_inn);
  EXPECT_EQ("www.nalog.gov.ru", r.fns_site);
  EXPECT_EQ("kkt@example.ru", r.sender_email);
  EXPECT_EQ("A1", r.automat_number);
}

TEST(ZelvarResponseGetFdState, ReadsEveryMemberWithFullWidthDates) {
  const ZelvarResponseGetFdState r(
      R"({"data":{"fd_number":"9999","fd_last_date":1700000000,"fd_last_doc":12,"fd_flags":1,)"
      R"("fd_phase":3,"shift_id":5,"shift_doc_number":4,"fd_shift_state":1,"fd_waiting":2,)"
      R"("fd_waiting_document":10,"fd_waiting_date":-1,"fd_expired":4294967295,)"
      R"("fd_reg_left":29,"fd_reg_count":1,"fd_reg_document":1,"fd_reg_date":1690000000,)"
      R"("kkt_ffd_version":2,"ffd_version":3}})");
  EXPECT_TRUE(r.valid());
  EXPECT_EQ("9999", r.fd_number);
  EXPECT_EQ(1700000000, r.fd_last_date);
  EXPECT_EQ(12, r.fd_last_doc);
  EXPECT_EQ(1, r.fd_flags);
  EXPECT_EQ(3, r.fd_phase);
  EXPECT_EQ(5, r.shift_id);
  EXPECT_EQ(4, r.shift_doc_number);
  EXPECT_EQ(1, r.fd_shift_state);
  EXPECT_EQ(2, r.fd_waiting);
  EXPECT_EQ(10, r.fd_waiting_document);
  EXPECT_EQ(-1, r.fd_waiting_date);
  EXPECT_EQ(4294967295, r.fd_expired);  // unsigned 32-bit seconds keep their date past 2038
  EXPECT_EQ(29, r.fd_reg_left);
  EXPECT_EQ(1, r.fd_reg_count);
  EXPECT_EQ(1, r.fd_reg_document);
  EXPECT_EQ(1690000000, r.fd_reg_date);
  EXPECT_EQ(2, r.kkt_ffd_version);
  EXPECT_EQ(3, r.ffd_version);
}

struct MoneyCase {
  std::int64_t tenThousandths;
  double units;
};

TEST(ZelvarResponseQuery, MoneyIsCutToWholeHundredths) {
  const MoneyCase cases[] = {{555, 0.05},    {99, 0.0},       {-555, -0.05},
                             {5000, 0.5},    {1234567, 123.45}, {-99, 0.0},
                             {9223372036854775807LL, 92233720368547758.07 / 100.0}};
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.tenThousandths);
    const std::string n = std::to_string(c.tenThousandths);
    const ZelvarResponseQuery r(R"({"data":{"shift_cash":)" + n +
                                R"(,"sales":{"check_count":1,"check_total":)" + n + "}}}");
    EXPECT_TRUE(r.valid());
    EXPECT_DOUBLE_EQ(c.units, r.shift_cash);
    EXPECT_DOUBLE_EQ(c.units, r.sales.check_total);
  }
}

TEST(ZelvarResponseQuery, ReadsMembersWithTheirWidths) {
  const ZelvarResponseQuery r(
      R"({"response":0,"extended":0,"data":{"fd_date":-1,"fd_number":70000,"fd_sign":-12345,)"
      R"("shift_id":70000,"fd_shift_state":258,"fd_error":2,"fd_fail":0,"fd_overflow":true,)"
      R"("fd_waiting":65537,"fd_waiting_document":77,"fd_waiting_date":2147483648}})");
  EXPECT_TRUE(r.valid());
  EXPECT_EQ(-1, r.fd_date);
  EXPECT_EQ(70000, r.fd_number);
  EXPECT_EQ(-12345, r.fd_sign);
  EXPECT_EQ(70000u, r.shift_id);  // shift numbers are not cut to 16 bits
  EXPECT_EQ(2, r.fd_shift_state);
  EXPECT_TRUE(r.fd_error);
  EXPECT_FALSE(r.fd_fail);
  EXPECT_TRUE(r.fd_overflow);
  EXPECT_EQ(1, r.fd_waiting);
  EXPECT_EQ(77, r.fd_waiting_document);
  EXPECT_EQ(2147483648, r.fd_waiting_date);
}

TEST(ZelvarResponseQuery, MissingCounterStaysZero) {
  const ZelvarResponseQuery r(
      R"({"data":{"sales":{"check_count":1,"check_total":10000},)"
      R"("sales_return":{"check_count":2,"check_total":20000},)"
      R"("sales_correction":{"check_count":3,"check_total":30000},)"
      R"("buys":{"check_count":4,"check_total":40000},)"
      R"("buys_correction":{"check_count":6,"check_total":60000}}})");
  EXPECT_TRUE(r.valid());
  const std::pair<const ZelvarResponseQuery::Counter*, int> read[] = {
      {&r.sales, 1}, {&r.sales_return, 2}, {&r.sales_correction, 3},
      {&r.buys, 4},  {&r.buys_correction, 6}};
  for (const auto& [counter, n] : read) {
    EXPECT_EQ(n, counter->check_count);
    EXPECT_DOUBLE_EQ(n, counter->check_total);
  }
  EXPECT_EQ(0, r.buys_return.check_count);
  EXPECT_DOUBLE_EQ(0.0, r.buys_return.check_total);
}

TEST(ZelvarResponseQuery, CountersOfAnyDataShape) {
  // A "data" that is no object reads as empty, counters included.
  for (const char* text : {R"({"data":null})", R"({"data":[1]})", R"({"data":"x"})",
                           R"({"data":7})", R"({"data":false})"}) {
    SCOPED_TRACE(text);
    const ZelvarResponseQuery r(text);
    EXPECT_TRUE(r.valid());
    EXPECT_EQ(0, r.sales.check_count);
  }
  const ZelvarResponseQuery nullCounter(R"({"data":{"sales":null}})");
  EXPECT_TRUE(nullCounter.valid());
  // A counter that is no object is malformed.
  for (const char* text : {R"({"data":{"buys":5}})", R"({"data":{"buys":[]}})",
                           R"({"data":{"buys":{"check_total":"1"}}})",
                           R"({"data":{"shift_cash":true}})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ZelvarResponseQuery(text).valid());
  }
}

TEST(ZelvarResponseLog, GetWritesKeyAndValueLines) {
  LogCapture log;
  const ZelvarResponseGetInfo r(R"({"data":{"line_length":48}})");
  ASSERT_EQ(48, r.line_length);
  const auto lines = log.messages("ZelvarResponse::get");
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "115 => line_length"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "line_length = 48"));
  // Keys that are missing get only their first line.
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "6 => serial"));
  EXPECT_EQ(lines.end(), std::find_if(lines.begin(), lines.end(), [](const std::string& m) {
              return m.rfind("serial = ", 0) == 0;
            }));
  // The envelope is read without get.
  EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "8 => response"));
}

TEST(ZelvarResponseLog, GetStateLogsItsData) {
  LogCapture log;
  const ZelvarResponseGetState r(R"({"response":0,"data":{ "taxcode" : 1, "regnum":"Р1" }})");
  EXPECT_EQ(std::vector<std::string>{R"({"regnum":"Р1","taxcode":1})"},
            log.messages("ZelvarResponseGetState::ZelvarResponseGetState"));
  LogCapture none;
  const ZelvarResponseGetState empty("{}");
  EXPECT_TRUE(none.messages("ZelvarResponseGetState::ZelvarResponseGetState").empty());
}

TEST(ZelvarResponseLog, MalformedAnswersAreLogged) {
  LogCapture log;
  const ZelvarResponse r("not json");
  const ZelvarResponseGetInfo info(R"({"data":{"line_length":"x"}})");
  ASSERT_FALSE(r.valid());
  ASSERT_FALSE(info.valid());
  EXPECT_EQ(std::vector<std::string>{"protocol error: answer is not a JSON object: not json"},
            log.messages("ZelvarResponse::ZelvarResponse"));
  const auto lines = log.messages("ZelvarResponse::get");
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(), "protocol error: line_length is a JSON string"));
}

}  // namespace
