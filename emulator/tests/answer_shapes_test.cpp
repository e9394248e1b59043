// Every answer has the envelope and the keys, with their JSON types, that a
// caller reads.
#include <utility>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

// Checks answers against tables that pair a key with the JSON type it must have. expect_envelope
// looks at the outer object first, then expect_keys walks a table over the data inside it. The
// read-only exports share one loop of cases, while the final answer of a task is held against
// three shared tables at once. The remaining tests pin down values: defaults after a reset,
// version numbers, the range of fiscal signs and single fiscal tags. Tests with a configuration of
// their own reset the register directly.
enum Kind { text, integer, object };
using Keys = std::vector<std::pair<const char*, Kind>>;

// Keys beyond the table pass unnoticed, so an answer may grow without breaking a test. A failed
// ASSERT leaves only this helper; the calling test goes on.
void expect_keys(const json& data, const Keys& keys) {
  for (const auto& key : keys) {
    // Must come before the lookup: on a const json, operator[] has no defined result for a missing
    // key.
    ASSERT_TRUE(data.contains(key.first)) << key.first << " missing in " << data.dump();
    const json& v = data[key.first];
    // Signed and unsigned integers both count as integer, but 5.0 and "5" do not, and null fits
    // none of the three kinds.
    bool fits = key.second == text ? v.is_string() : key.second == integer ? v.is_number_integer() : v.is_object();
    EXPECT_TRUE(fits) << key.first << " = " << v.dump();
  }
}

// Result and object type are fatal checks because the lines after them index into the body.
void expect_envelope(const Answer& a, int response, int extended) {
  ASSERT_EQ(a.result, 0);
  ASSERT_TRUE(a.body.is_object()) << a.text;
  EXPECT_TRUE(a.body["response"].is_number_integer());
  EXPECT_TRUE(a.body["extended"].is_number_integer());
  EXPECT_EQ(a.response(), response) << a.text;
  EXPECT_EQ(a.extended(), extended) << a.text;
}

// Doubles as the list of counter names: the task test loops over it to look at the two integers
// inside each object.
const Keys kCounters = {{"sales", object},       {"buys", object},           {"sales_return", object},
                        {"buys_return", object}, {"sales_correction", object}, {"buys_correction", object}};
const Keys kStatus = {{"shift_id", integer},   {"fd_shift_state", integer},      {"shift_cash", integer},
                      {"fd_waiting", integer}, {"fd_waiting_document", integer}, {"fd_waiting_date", integer},
                      {"fd_error", integer},   {"fd_fail", integer},             {"fd_overflow", integer}};
const Keys kFiscal = {{"fd_number", integer}, {"fd_sign", integer}, {"fd_date", integer}};

struct PlainCase {
  const char* name;
  zemu_client::Plain function;
  Keys keys;
};

class Shapes : public Register {};

TEST_F(Shapes, ReadOnlyAnswersCarryTheirKeys) {
  const PlainCase cases[] = {
      {"get_info", zelvar3_get_info,
       {{"serial", text}, {"version", text}, {"flash_bank", integer}, {"flash_size", integer},
        {"goods_count", integer}, {"boot_version", integer}, {"line_length", integer}}},
      {"get_state", zelvar3_get_state,
       {{"dev_context", integer}, {"fd_mode", integer}, {"fd_ext_mode", integer}, {"agents", integer},
        {"taxcode", integer}, {"fd_number", text}, {"regnum", text}, {"company_name", text},
        {"company_inn", text}, {"sale_address", text}, {"sale_location", text}, {"ofd_name", text},
        {"ofd_inn", text}, {"fns_site", text}, {"sender_email", text}, {"automat_number", text}}},
      {"get_fdstate", zelvar3_get_fdstate,
       {{"fd_number", text}, {"fd_last_date", integer}, {"fd_last_doc", integer}, {"fd_flags", integer},
        {"fd_phase", integer}, {"shift_id", integer}, {"shift_doc_number", integer}, {"fd_shift_state", integer},
        {"fd_waiting", integer}, {"fd_waiting_document", integer}, {"fd_waiting_date", integer},
        {"fd_expired", integer}, {"fd_reg_left", integer}, {"fd_reg_count", integer},
        {"fd_reg_document", integer}, {"fd_reg_date", integer}, {"kkt_ffd_version", integer},
        {"ffd_version", integer}, {"fd_error", integer}, {"fd_fail", integer}, {"fd_overflow", integer},
        {"fd_date", integer}}},
  };
  for (const PlainCase& c : cases) {
    // Adds the export's name to failures raised inside the helpers, which would otherwise point
    // only at the helpers' own lines.
    SCOPED_TRACE(c.name);
    Answer a = call(c.function);
    expect_envelope(a, 0, 0);
    expect_keys(a.data(), c.keys);
  }
}

TEST_F(Shapes, DefaultsOfAFreshRegister) {
  json info = call(zelvar3_get_info).data();
  EXPECT_EQ(info["version"], "3.1.12");
  EXPECT_EQ(info["line_length"], 48);
  json state = call(zelvar3_get_state).data();
  // Masked, so the other bits of dev_context may take any value here.
  EXPECT_EQ(state["dev_context"].get<int>() & 0x100, 0x100);
  json fd = fdstate();
  EXPECT_EQ(fd["fd_last_doc"], 1);  // the registration
  EXPECT_EQ(fd["fd_reg_document"], 1);
  EXPECT_EQ(fd["fd_reg_date"], kStart);
  EXPECT_EQ(fd["fd_shift_state"], 0);
  EXPECT_EQ(fd["shift_id"], 0);
}

// Compares the whole answer, so an extra key fails here, unlike in expect_keys.
TEST_F(Shapes, OpenAnswersSerialAndVersion) {
  ASSERT_EQ(zelvar3emu_reset(config_with({{"serial", "K20-77"}, {"version", "4.5.6"}}).c_str()), 0);
  const char* text = nullptr;
  int h = zelvar3_open("127.0.0.1:5555", kTimeout, &text);
  ASSERT_GT(h, 0);
  json open = json::parse(text);
  EXPECT_EQ(open, json::parse(R"({"response":0,"extended":0,"data":{"serial":"K20-77","version":"4.5.6"}})"));
}

// The fourth number is taken from a four-part version, otherwise from build, otherwise it is 0:
// "3.1.12" with build 41 gives 3, 1, 12, 41.
TEST_F(Shapes, VersionFillsFourNumbers) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {R"({"version": "3.1.12"})", {3, 1, 12, 0}},
      {R"({"version": "3.1.12", "build": 41})", {3, 1, 12, 41}},
      {R"({"version": "4.5.6.7"})", {4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(zelvar3emu_reset(c.first), 0);
    // Starts at -1 so that a number the export leaves unwritten shows up, even where 0 is
    // expected.
    int n[4] = {-1, -1, -1, -1};
    EXPECT_EQ(zelvar3_version(&n[0], &n[1], &n[2], &n[3]), 0);
    EXPECT_EQ(std::vector<int>(n, n + 4), c.second) << c.first;
  }
}

TEST_F(Shapes, TaskAnswersFirstWithTheTaskThenWithItsResult) {
  int task = 0;
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_fremu_open_shift(handle, kTimeout, &task, R"({"user_name":"A"})", &text), 0);
  ASSERT_GT(task, 0);
  // The text has to be parsed before the query below, which puts its own answer in the same
  // pointer.
  EXPECT_EQ(json::parse(text), json({{"response", 0}, {"extended", 0}, {"data", {{"task_id", task}}}}));
  // One query has to bring the finished result, since the checks below expect the shift's data and
  // not a task still running.
  ASSERT_EQ(zelvar3_fremu_query(handle, kTimeout, task, &text), 0);
  Answer final;
  final.result = 0;
  final.body = json::parse(text);
  expect_envelope(final, 0, 0);
  expect_keys(final.data(), kStatus);
  expect_keys(final.data(), kFiscal);
  expect_keys(final.data(), kCounters);
  for (const auto& counter : kCounters)
    expect_keys(final.data()[counter.first], {{"check_count", integer}, {"check_total", integer}});
}

// Receipts of 1.00, 2.00 and so on are made until a sign has its top bit set. If signs spread
// evenly, 16 misses in a row would come about once in 65536 runs.
TEST_F(Shapes, FiscalSignsUseAllThirtyTwoBits) {
  open_shift();
  bool high = false;
  for (int i = 0; i < 16 && !high; ++i) {
    Answer a = document(0, 10000 * (i + 1), 10000 * (i + 1));
    // Read as 64 unsigned bits, so a sign above 0x7FFFFFFF stays positive and one beyond 32 bits
    // is not cut down to fit.
    std::uint64_t sign = a.data()["fd_sign"].get<std::uint64_t>();
    EXPECT_LE(sign, 0xFFFFFFFFull);
    high = sign > 0x7FFFFFFFull;
  }
  EXPECT_TRUE(high) << "no sign above 2^31 in 16 receipts";
}

TEST_F(Shapes, FiscalTagsAnswerRegistrationData) {
  const char* text = nullptr;
  ASSERT_EQ(zelvar3_get_fdtag(handle, kTimeout, 1037, &text), 0);
  json regnum = json::parse(text);
  EXPECT_EQ(regnum["data"]["fd_tag"], 1037);
  EXPECT_EQ(regnum["data"]["body"], call(zelvar3_get_state).data()["regnum"]);
  // An unknown tag is still a successful call with result 0; the refusal is found only in the
  // answer's extended code.
  ASSERT_EQ(zelvar3_get_fdtag(handle, kTimeout, 9999, &text), 0);
  EXPECT_EQ(json::parse(text)["extended"], 106);
}

}  // namespace
}  // namespace emutest
