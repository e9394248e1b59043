// The answer records: envelope, typed reading of "data", defaults, and the
// malformed answers that make a record invalid.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

// One answer text and what the base record must make of it. The two numbers are compared for
// malformed texts as well: a status that was read keeps its value and one that was not stays 0, so
// {"response":1,"extended":[103]} gives invalid, 1 and 0.
struct EnvelopeCase {
  const char* text;
  bool valid;
  std::int32_t response;
  std::int32_t extended;
};

// The status numbers are read more loosely than the members of "data": null counts as 0, a boolean
// as 0 or 1, and a fraction is cut towards zero, 3.9 to 3 and -3.9 to -3. In "data" a 3.5 makes
// the answer malformed.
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
    // All rows share the same three checks, so the trace is what tells which text failed.
    SCOPED_TRACE(c.text);
    const ZelvarResponse r(c.text);
    EXPECT_EQ(c.valid, r.valid());
    EXPECT_EQ(c.response, r.response);
    EXPECT_EQ(c.extended, r.extended);
  }
}

TEST(ZelvarResponse, NoAnswerTextIsMalformed) {
  // The cast makes the null a C string pointer, so this covers an absent text; the empty text is a
  // row of the envelope table.
  const ZelvarResponse r(static_cast<const char*>(nullptr));
  EXPECT_FALSE(r.valid());
  // A record with members of its own must cope with the absent text too, and leave its members
  // marked as not present.
  const ZelvarResponseQuery q(static_cast<const char*>(nullptr));
  EXPECT_FALSE(q.valid());
  EXPECT_FALSE(q.fd_document_number.present);
}

TEST(ZelvarResponse, KeepsWhatItRead) {
  std::string text = R"({"response":0,"data":{"serial":"77"}})";
  const ZelvarResponseOpen r(text);
  // Overwrites the buffer the answer was read from. A record that kept a pointer or view into it,
  // and no copy of its own, would now show other characters than "77".
  text.assign("overwritten");
  EXPECT_EQ("77", r.serial.value);
}

// A record is a value: a copy, or one assigned over a record of another
// answer, holds the whole of its answer (status, members, counters) after the
// record it came from and its text are gone.
TEST(ZelvarResponse, RecordsAreValues) {
  ZelvarResponseQuery kept(R"({"response":0,"data":{"fd_number":1}})", device::use::documentClosed);
  {
    std::string text =
        R"({"response":3,"extended":103,"data":{"fd_number":402,"sales":{"check_count":2,"check_total":150000}}})";
    const ZelvarResponseQuery read(text, device::use::shiftClosed);
    text.assign("overwritten");
    kept = read;
  }
  const ZelvarResponseQuery copy = kept;
  const ZelvarResponseQuery* const both[] = {&kept, &copy};
  for (const ZelvarResponseQuery* r : both) {
    EXPECT_TRUE(r->valid());
    EXPECT_EQ(3, r->response);
    EXPECT_EQ(103, r->extended);
    EXPECT_EQ(402u, r->fd_document_number.value);
    EXPECT_TRUE(r->sales.present);
    EXPECT_EQ(2u, r->sales.value.check_count.value);
    EXPECT_DOUBLE_EQ(15.0, r->sales.value.check_total.value);
    EXPECT_FALSE(r->buys.present);
  }
  // A malformed answer stays malformed in its copy.
  const ZelvarResponseQuery bad(R"({"data":{"fd_number":"x"}})", device::use::documentClosed);
  const ZelvarResponseQuery badCopy = bad;
  EXPECT_FALSE(badCopy.valid());
}

// How each type as the register means it reads a value: the value held, or
// one it does not take (nullopt): a malformed answer for a use that uses the
// member, the default and no fault for one that does not. The values are the
// JSON texts of one member.
template <typename>
struct MemberOf;
template <typename R, typename F>
struct MemberOf<F R::*> {
  using Record = R;
};

// How each type as the register means it reads a value: the value held, or
// a malformed answer (nullopt). The values are the JSON texts of one member.
struct TypeCase {
  // The bare value only; the test wraps it into an answer under the key of each type's member.
  const char* json;
  // 64 bits hold what every column expects, 4294967295 as well as -1, with no change of sign. An
  // empty optional means that the whole answer must be invalid.
  std::optional<std::int64_t> u32, byte, u16, i32, seconds;
  // A flag takes numbers as well as booleans: zero is false and any other value up to 4294967295
  // is true. A negative or larger number is malformed.
  std::optional<bool> flag;
};

TEST(AnswerTypes, EachTypeTakesItsRangeOnly) {
  using std::nullopt;
  const TypeCase cases[] = {
      // json             u32          byte     u16      i32          seconds        flag
      {"0", 0, 0, 0, 0, 0, false},
      {"255", 255, 255, 255, 255, 255, true},
      {"256", 256, nullopt, 256, 256, 256, true},
      {"65535", 65535, nullopt, 65535, 65535, 65535, true},
      {"65536", 65536, nullopt, nullopt, 65536, 65536, true},
      {"2147483647", 2147483647, nullopt, nullopt, 2147483647, 2147483647, true},
      {"2147483648", 2147483648LL, nullopt, nullopt, nullopt, 2147483648LL, true},
      {"4294967295", 4294967295LL, nullopt, nullopt, nullopt, 4294967295LL, true},
      {"4294967296", nullopt, nullopt, nullopt, nullopt, 4294967296LL, nullopt},
      {"-1", nullopt, nullopt, nullopt, -1, -1, nullopt},
      {"-2147483648", nullopt, nullopt, nullopt, INT32_MIN, INT32_MIN, nullopt},
      {"-2147483649", nullopt, nullopt, nullopt, nullopt, -2147483649LL, nullopt},
      {"9223372036854775807", nullopt, nullopt, nullopt, nullopt, INT64_MAX, nullopt},
      {"9223372036854775808", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      {"18446744073709551615", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      // A whole number written with a point is whole; a fraction is not.
      {"48.0", 48, 48, 48, 48, 48, true},
      {"3.5", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      {"-0.5", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      {"1e19", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      // Only a flag takes a boolean; null is no number.
      {"true", nullopt, nullopt, nullopt, nullopt, nullopt, true},
      {"false", nullopt, nullopt, nullopt, nullopt, nullopt, false},
      {"null", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      {"\"48\"", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      {"[48]", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
      {"{}", nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
  };
  using device::Uses;
  namespace use = device::use;
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.json);
    const auto answer = [&](const char* key) {
      return std::string(R"({"response":0,"data":{")") + key + "\":" + c.json + "}}";
    };
    // Each type, by a member of it, for a use that uses the member and for one that does not.
    const auto check = [&](const auto& expected, auto field, Uses usedBy, Uses other, const char* key,
                           const char* what) {
      SCOPED_TRACE(what);
      using Record = typename MemberOf<decltype(field)>::Record;
      const Record used(answer(key), usedBy);
      const Record unused(answer(key), other);
      EXPECT_EQ(expected.has_value(), used.valid());
      EXPECT_TRUE(unused.valid()) << "a member the use does not use made it fail";
      EXPECT_EQ(expected.has_value(), (used.*field).present);
      EXPECT_EQ(expected.has_value(), (unused.*field).present);
      if (expected) {
        EXPECT_EQ(*expected, (used.*field).value);
      } else {
        EXPECT_EQ(decltype((used.*field).value){}, (unused.*field).value) << "not left at its default";
      }
    };
    using Query = ZelvarResponseQuery;
    check(c.u32, &Query::fd_sign, use::documentClosed, use::shiftOpened, "fd_sign", "u32");
    check(c.byte, &Query::fd_shift_state, use::shiftOpened, use::documentClosed, "fd_shift_state", "byte");
    check(c.u16, &Query::fd_waiting, use::shiftClosed, use::shiftOpened, "fd_waiting", "u16");
    check(c.seconds, &Query::fd_date, use::documentClosed, use::settlementReport, "fd_date", "seconds");
    check(c.flag, &Query::fd_error, use::shiftOpened, use::documentClosed, "fd_error", "flag");
    // The drive's backlog is 32 bits where a task's answer has 16.
    check(c.u32, &ZelvarResponseGetFdState::fd_waiting, use::driveStatus, use::registrationData, "fd_waiting",
          "fd_waiting of the drive");
    // No use uses flash_bank: what it holds only decides whether it was read.
    const ZelvarResponseGetInfo bank(answer("flash_bank"), use::registrationData | use::lineLength);
    EXPECT_TRUE(bank.valid());
    EXPECT_EQ(c.i32.has_value(), bank.flash_bank.present);
    if (c.i32) {
      EXPECT_EQ(*c.i32, bank.flash_bank.value);
    }
    // Money is whole ten-thousandths in 64 bits, as a date is.
    const ZelvarResponseQuery cash(answer("shift_cash"), use::shiftClosed);
    EXPECT_EQ(c.seconds.has_value(), cash.valid());
    // A text takes only a string; a null one is as absent.
    const ZelvarResponseOpen serial(answer("serial"), use::connection);
    EXPECT_EQ(c.json[0] == '"' || std::string(c.json) == "null", serial.valid());
  }
  const ZelvarResponseOpen text(R"({"data":{"serial":"Зельвар 77"}})");
  EXPECT_TRUE(text.valid());
  EXPECT_EQ("Зельвар 77", text.serial.value);
}

// Every member may be absent: it keeps its default and says it was not
// there, for every use; a null number is no number. Only a "data" that is
// no object is malformed whatever the use.
TEST(AnswerTypes, AbsentMembersKeepTheirDefaults) {
  const std::string close =
      R"({"response":0,"data":{"fd_date":1700000000,"fd_number":7,"fd_sign":3999628330,"shift_id":2}})";
  const ZelvarResponseQuery whole(close, device::use::documentClosed);
  EXPECT_TRUE(whole.valid());
  EXPECT_EQ(7u, whole.fd_document_number.value);
  EXPECT_EQ(3999628330u, whole.fd_sign.value);
  for (const char* without : {"fd_date", "fd_number", "fd_sign", "shift_id"}) {
    SCOPED_TRACE(without);
    nlohmann::json answer = nlohmann::json::parse(close);
    answer["data"].erase(without);
    const ZelvarResponseQuery read(answer.dump(), device::use::documentClosed);
    EXPECT_TRUE(read.valid());
    EXPECT_EQ(std::string(without) != "fd_number", read.fd_document_number.present);
    EXPECT_EQ(std::string(without) != "fd_sign", read.fd_sign.present);
    // A null is no number: wrong for a use that uses it.
    answer["data"][without] = nullptr;
    EXPECT_FALSE(ZelvarResponseQuery(answer.dump(), device::use::documentClosed).valid());
    EXPECT_TRUE(ZelvarResponseQuery(answer.dump(), device::use::lineLength).valid());
  }
  // Without "data", or with a null one, nothing is there, and for no use is
  // that a fault.
  for (const char* text : {R"({"response":0})", R"({"response":0,"data":null})"}) {
    SCOPED_TRACE(text);
    for (device::Uses use : {device::use::none, device::use::documentClosed, device::use::shiftOpened,
                             device::use::shiftClosed, device::use::settlementReport}) {
      const ZelvarResponseQuery none(text, use);
      EXPECT_TRUE(none.valid());
      EXPECT_FALSE(none.fd_document_number.present);
      EXPECT_EQ(0u, none.shift_id.value);
      EXPECT_EQ(0u, none.buys_return.value.check_count.value);
    }
    EXPECT_TRUE(ZelvarResponseGetInfo(text, device::use::lineLength).valid());
    EXPECT_TRUE(ZelvarResponseGetState(text, device::use::registrationData).valid());
    EXPECT_TRUE(ZelvarResponseGetFdState(text, device::use::driveStatus).valid());
  }
  // A "data" that is no object is malformed.
  for (const char* text : {R"({"data":[1,2]})", R"({"data":"x"})", R"({"data":5})", R"({"data":true})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ZelvarResponseQuery(text).valid());
    EXPECT_FALSE(ZelvarResponseGetInfo(text).valid());
  }
}

// The default depends on where the reading stops: without "data" the bank stays at -1, while an
// empty "data" gives 0. Code that tells the two apart by the value relies on this.
TEST(ZelvarResponseGetInfo, FlashBankIsMinusOneWithoutData) {
  const ZelvarResponseGetInfo none("{}");
  EXPECT_TRUE(none.valid());
  EXPECT_EQ(-1, none.flash_bank.value);
  EXPECT_FALSE(none.flash_bank.present);
  const ZelvarResponseGetInfo empty(R"({"data":{}})");
  EXPECT_TRUE(empty.valid());
  EXPECT_EQ(0, empty.flash_bank.value);
}

TEST(ZelvarResponseGetInfo, ReadsEveryMember) {
  // Uses combine with |, and the answer must then hold what each of them requires.
  const ZelvarResponseGetInfo r(
      R"({"response":0,"data":{"serial":"0012345678","version":"3.1.12","flash_bank":2,)"
      R"("flash_size":4096,"goods_count":100,"boot_version":7,"line_length":48}})",
      device::use::registrationData | device::use::lineLength);
  EXPECT_TRUE(r.valid());
  EXPECT_EQ("0012345678", r.serial.value);
  EXPECT_EQ("3.1.12", r.version.value);
  EXPECT_EQ(2, r.flash_bank.value);
  EXPECT_EQ(4096u, r.flash_size.value);
  EXPECT_EQ(100u, r.goods_count.value);
  EXPECT_EQ(7u, r.boot_version.value);
  EXPECT_EQ(48u, r.line_length.value);
}

TEST(ZelvarResponseGetInfo, MemberOfWrongTypeMakesItInvalidWhereUsed) {
  const ZelvarResponseGetInfo r(R"({"data":{"line_length":"x","serial":"77"}})", device::use::lineLength);
  EXPECT_FALSE(r.valid());
  EXPECT_FALSE(r.line_length.present);
  EXPECT_EQ("77", r.serial.value);  // what could be read still is
  // GetDataKKT does not use the line length.
  EXPECT_TRUE(ZelvarResponseGetInfo(R"({"data":{"line_length":"x"}})", device::use::registrationData).valid());
}

TEST(ZelvarResponseGetState, ReadsEveryMember) {
  const ZelvarResponseGetState r(
      R"({"data":{"dev_context":256,"fd_mode":3,"fd_ext_mode":1,"agents":5,"taxcode":9,)"
      R"("fd_number":"9999078900001234","regnum":"0000000001012345","company_name":"ООО «Ромашка»",)"
      R"("company_inn":"7700000000","sale_address":"Москва","sale_location":"Магазин",)"
      R"("ofd_name":"ОФД","ofd_inn":"7700000001","fns_site":"www.nalog.gov.ru",)"
      R"("sender_email":"kkt@example.ru","automat_number":"A1"}})",
      device::use::registrationData);
  EXPECT_TRUE(r.valid());
  EXPECT_EQ(256u, r.dev_context.value);
  EXPECT_EQ(3, r.fd_mode.value);
  EXPECT_EQ(1, r.fd_ext_mode.value);
  EXPECT_EQ(5, r.agents.value);
  EXPECT_EQ(9, r.taxcode.value);
  EXPECT_EQ("9999078900001234", r.fd_drive_serial.value);
  EXPECT_EQ("0000000001012345", r.regnum.value);
  EXPECT_EQ("ООО «Ромашка»", r.company_name.value);
  EXPECT_EQ("7700000000", r.company_inn.value);
  EXPECT_EQ("Москва", r.sale_address.value);
  EXPECT_EQ("Магазин", r.sale_location.value);
  EXPECT_EQ("ОФД", r.ofd_name.value);
  EXPECT_EQ("7700000001", r.ofd_inn.value);
  EXPECT_EQ("www.nalog.gov.ru", r.fns_site.value);
  EXPECT_EQ("kkt@example.ru", r.sender_email.value);
  EXPECT_EQ("A1", r.automat_number.value);
  // GetDataKKT writes every one of them, but each may be absent.
  const ZelvarResponseGetState some(R"({"data":{"dev_context":256}})", device::use::registrationData);
  EXPECT_TRUE(some.valid());
  EXPECT_EQ("", some.automat_number.value);
  EXPECT_FALSE(some.automat_number.present);
  // Its numbers are 32 bits wide.
  const ZelvarResponseGetState wide(R"({"data":{"fd_mode":256,"taxcode":4294967295}})", device::use::registrationData);
  EXPECT_TRUE(wide.valid());
  EXPECT_EQ(256u, wide.fd_mode.value);
  EXPECT_EQ(4294967295u, wide.taxcode.value);
}

TEST(ZelvarResponseGetFdState, ReadsEveryMemberWithFullWidthDates) {
  // Three uses at once, so every member that any of them requires has to be in this one answer.
  const ZelvarResponseGetFdState r(
      R"({"data":{"fd_number":"9999","fd_last_date":1700000000,"fd_last_doc":12,"fd_flags":1,)"
      R"("fd_phase":3,"shift_id":5,"shift_doc_number":4,"fd_shift_state":1,"fd_waiting":2,)"
      R"("fd_waiting_document":10,"fd_waiting_date":-1,"fd_expired":4294967295,)"
      R"("fd_reg_left":29,"fd_reg_count":1,"fd_reg_document":1,"fd_reg_date":1690000000,)"
      R"("kkt_ffd_version":2,"ffd_version":3}})",
      device::use::driveStatus | device::use::registrationData | device::use::lastDocument);
  EXPECT_TRUE(r.valid());
  EXPECT_EQ("9999", r.fd_drive_serial.value);
  EXPECT_EQ(1700000000, r.fd_last_date.value);
  EXPECT_EQ(12u, r.fd_last_doc.value);
  EXPECT_EQ(1u, r.fd_flags.value);
  EXPECT_EQ(3u, r.fd_phase.value);
  EXPECT_EQ(5u, r.shift_id.value);
  EXPECT_EQ(4u, r.shift_doc_number.value);
  EXPECT_EQ(1, r.fd_shift_state.value);
  EXPECT_EQ(2, r.fd_waiting.value);
  EXPECT_EQ(10u, r.fd_waiting_document.value);
  // A negative date is kept as it is, neither refused nor turned into a large unsigned one.
  EXPECT_EQ(-1, r.fd_waiting_date.value);
  EXPECT_EQ(4294967295, r.fd_expired.value);  // unsigned 32-bit seconds keep their date past 2038
  EXPECT_EQ(29u, r.fd_reg_left.value);
  EXPECT_EQ(1u, r.fd_reg_count.value);
  EXPECT_EQ(1u, r.fd_reg_document.value);
  EXPECT_EQ(1690000000, r.fd_reg_date.value);
  EXPECT_EQ(2, r.kkt_ffd_version.value);
  EXPECT_EQ(3, r.ffd_version.value);
}

// An amount as the register sends it, in ten-thousandths, and the currency units the record must
// show.
struct MoneyCase {
  std::int64_t tenThousandths;
  double units;
};

// The amount is cut towards zero, not rounded: 555 ten-thousandths are 5.55 hundredths, kept as 5,
// so 0.05 where rounding would give 0.06. In the same way -555 gives -0.05, and 99, less than one
// hundredth, gives 0.
TEST(ZelvarResponseQuery, MoneyIsCutToWholeHundredths) {
  // The last row is the largest signed 64-bit number, where a conversion that first multiplied or
  // added would overflow.
  const MoneyCase cases[] = {{555, 0.05},    {99, 0.0},       {-555, -0.05},
                             {5000, 0.5},    {1234567, 123.45}, {-99, 0.0},
                             {9223372036854775807LL, 92233720368547758.07 / 100.0}};
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.tenThousandths);
    // Written as an integer, the amount reaches the answer exactly; past 2^53 a double could no
    // longer hold every digit.
    const std::string n = std::to_string(c.tenThousandths);
    // The same amount goes in twice, directly in "data" and inside a counter, because the nested
    // object has to convert money in the same way.
    const ZelvarResponseQuery r(R"({"data":{"shift_cash":)" + n +
                                R"(,"sales":{"check_count":1,"check_total":)" + n + "}}}");
    EXPECT_TRUE(r.valid());
    // Most hundredths have no exact binary form, so the comparison allows for the last bits of a
    // double.
    EXPECT_DOUBLE_EQ(c.units, r.shift_cash.value);
    EXPECT_DOUBLE_EQ(c.units, r.sales.value.check_total.value);
  }
}

// The values sit at or past the limits of narrower types: 70000 cut to 16 bits would read 4464,
// and 4294967295 as a signed number would read -1. The 2 in "fd_error" shows that any number but
// zero sets a flag.
TEST(ZelvarResponseQuery, ReadsMembersWithTheirWidths) {
  const ZelvarResponseQuery r(
      R"({"response":0,"extended":0,"data":{"fd_date":-1,"fd_number":70000,"fd_sign":4294967295,)"
      R"("shift_id":70000,"fd_shift_state":2,"fd_error":2,"fd_fail":0,"fd_overflow":true,)"
      R"("fd_waiting":65535,"fd_waiting_document":77,"fd_waiting_date":2147483648}})");
  EXPECT_TRUE(r.valid());
  EXPECT_EQ(-1, r.fd_date.value);
  EXPECT_EQ(70000u, r.fd_document_number.value);
  EXPECT_EQ(4294967295u, r.fd_sign.value);
  EXPECT_EQ(70000u, r.shift_id.value);  // shift numbers are not cut to 16 bits
  EXPECT_EQ(2, r.fd_shift_state.value);
  EXPECT_TRUE(r.fd_error.value);
  EXPECT_FALSE(r.fd_fail.value);
  EXPECT_TRUE(r.fd_overflow.value);
  EXPECT_EQ(65535, r.fd_waiting.value);
  EXPECT_EQ(77u, r.fd_waiting_document.value);
  EXPECT_EQ(2147483648, r.fd_waiting_date.value);
}

// A counter the answer leaves out, or a member of one, is 0 while the
// others are read; a counter that is no object, or holds a wrong type, is
// malformed where the counters are used, and left at 0 elsewhere.
TEST(ZelvarResponseQuery, AbsentCountersAreZero) {
  nlohmann::json data = nlohmann::json::object();
  for (const char* name : {"sales", "sales_return", "sales_correction", "buys", "buys_return", "buys_correction"})
    data[name] = {{"check_count", 1}, {"check_total", 10000}};
  const auto closed = [](const nlohmann::json& d, device::Uses use = device::use::shiftClosed) {
    return ZelvarResponseQuery(nlohmann::json{{"data", d}}.dump(), use);
  };
  ASSERT_TRUE(closed(data).valid());
  EXPECT_EQ(1u, closed(data).buys_return.value.check_count.value);

  nlohmann::json without = data;
  without.erase("buys_return");
  EXPECT_TRUE(closed(without).valid());
  EXPECT_FALSE(closed(without).buys_return.present);
  EXPECT_EQ(0u, closed(without).buys_return.value.check_count.value);
  EXPECT_DOUBLE_EQ(0.0, closed(without).buys_return.value.check_total.value);
  EXPECT_EQ(1u, closed(without).buys.value.check_count.value);

  nlohmann::json halfCounter = data;
  halfCounter["sales"].erase("check_total");
  EXPECT_TRUE(closed(halfCounter).valid());
  EXPECT_EQ(1u, closed(halfCounter).sales.value.check_count.value);
  EXPECT_DOUBLE_EQ(0.0, closed(halfCounter).sales.value.check_total.value);
  for (const nlohmann::json& bad : {nlohmann::json(5), nlohmann::json::array(),
                                    nlohmann::json{{"check_count", 1}, {"check_total", "1"}}}) {
    SCOPED_TRACE(bad.dump());
    nlohmann::json d = data;
    d["buys"] = bad;
    EXPECT_FALSE(closed(d).valid());
    EXPECT_TRUE(closed(d, device::use::documentClosed).valid());
    EXPECT_DOUBLE_EQ(0.0, closed(d, device::use::documentClosed).buys.value.check_total.value);
  }
}

TEST(ZelvarResponseLog, ReadingWritesKeyAndValueLines) {
  // The capture has to exist before the record, since the lines are written while the answer is
  // read.
  LogCapture log;
  const ZelvarResponseGetInfo r(R"({"data":{"line_length":48}})");
  ASSERT_EQ(48u, r.line_length.value);
  const auto lines = log.messages("ZelvarResponse::get");
  // The first line for a key gives its number and name, the second its value. A missing key gets
  // the first alone, so a log shows what was looked for and not found.
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "115 => line_length"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "line_length = 48"));
  // Keys that are missing get only their first line.
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "6 => serial"));
  // Searching backwards from position 0 can match only at the start, so this finds any line that
  // begins with "serial = ", whatever value follows.
  EXPECT_EQ(lines.end(), std::find_if(lines.begin(), lines.end(), [](const std::string& m) {
              return m.rfind("serial = ", 0) == 0;
            }));
  // The envelope is read without the rows.
  EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "8 => response"));
}

// Each value as the host receives it: a fiscal sign above 2^31 is not negative,
// money in currency units, a flag as true or false.
TEST(ZelvarResponseLog, ValuesAreLoggedAsTheHostReceivesThem) {
  LogCapture log;
  // Each value would look different if logged raw: the sign as a signed 32-bit number is
  // -295338966, the cash is 2147483648 ten-thousandths, logged as 214748.36, and the error flag is
  // a 1.
  const ZelvarResponseQuery r(
      R"({"data":{"fd_sign":3999628330,"shift_cash":2147483648,"fd_error":1,"fd_shift_state":2}})");
  ASSERT_TRUE(r.valid());
  const auto lines = log.messages("ZelvarResponse::get");
  for (const char* line : {"fd_sign = 3999628330", "shift_cash = 214748.36", "fd_error = true", "fd_shift_state = 2"})
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line;
}

TEST(ZelvarResponseLog, GetStateLogsItsData) {
  LogCapture log;
  // The odd spacing and the order of the keys are deliberate: the log shows the parsed "data"
  // written out again, without spaces, with sorted keys and without the envelope.
  const ZelvarResponseGetState r(R"({"response":0,"data":{ "taxcode" : 1, "regnum":"Р1" }})");
  // Comparing the whole list also proves that the record logs its data once.
  EXPECT_EQ(std::vector<std::string>{R"({"regnum":"Р1","taxcode":1})"},
            log.messages("ZelvarResponseGetState::ZelvarResponseGetState"));
  // A second capture, so that the line logged for the first record is not among those checked
  // here.
  LogCapture none;
  const ZelvarResponseGetState empty("{}");
  EXPECT_TRUE(none.messages("ZelvarResponseGetState::ZelvarResponseGetState").empty());
}

TEST(ZelvarResponseLog, MalformedAnswersAreLogged) {
  LogCapture log;
  const ZelvarResponse r("not json");
  const ZelvarResponseGetInfo info(R"({"data":{"line_length":"x"}})", device::use::lineLength);
  const ZelvarResponseQuery beyond(R"({"data":{"fd_number":4294967296,"fd_sign":3.5}})", device::use::documentClosed);
  const ZelvarResponseQuery unused(R"({"data":{"fd_waiting":70000}})", device::use::documentClosed);
  ASSERT_FALSE(r.valid());
  ASSERT_FALSE(info.valid());
  ASSERT_FALSE(beyond.valid());
  ASSERT_TRUE(unused.valid());
  EXPECT_EQ(std::vector<std::string>{"protocol error: answer is not a JSON object: not json"},
            log.messages("ZelvarResponse::ZelvarResponse"));
  const auto lines = log.messages("ZelvarResponse::get");
  for (const char* line : {"protocol error: line_length is a JSON string, not a number",
                           "protocol error: fd_number is 4294967296, beyond an unsigned 32-bit number",
                           "protocol error: fd_sign is 3.5, not a whole number",
                           "not used, left at its default: fd_waiting is 70000, beyond an unsigned 16-bit number"})
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line;
}

}  // namespace
