#pragma once
// A register reset to a known configuration with one entered connection.
#include <gtest/gtest.h>

#include <string>

#include "client.h"
#include "device_exports.h"
#include "zelvar3_emulator.h"

namespace emutest {

using zemu_client::Answer;
using zemu_client::json;
using zemu_client::kTimeout;

constexpr long long kStart = 1718442000;  // the standing clock of the tests

inline std::string config_with(json extra = json::object()) {
  json config = {{"time", kStart}};
  config.update(extra);
  return config.dump();
}

class Register : public ::testing::Test {
 public:
  void SetUp() override { reset(); }

  void reset(json extra = json::object()) {
    ASSERT_EQ(zelvar3emu_reset(config_with(extra).c_str()), 0);
    handle = zemu_client::open_entered();
    ASSERT_GT(handle, 0);
  }

  Answer run(zemu_client::TaskWithRequest f, const json& request) { return zemu_client::run(f, handle, request); }
  Answer run(zemu_client::TaskWithout f) { return zemu_client::run(f, handle); }
  Answer call(zemu_client::Plain f) { return zemu_client::call(f, handle); }

  void open_shift() { ASSERT_EQ(run(zelvar3_fremu_open_shift, {{"user_name", "Кассир"}}).response(), 0); }
  void open_doc(int kind) {
    ASSERT_EQ(run(zelvar3_fremu_open_doc, {{"user_name", "Кассир"}, {"doc_kind", kind}, {"taxcode", 1}}).response(), 0);
  }
  // A position of price × quantity at the given VAT code (amounts in ten-thousandths).
  Answer add_item(long long price, long long quant = 10000, const char* name = "Товар") {
    return run(zelvar3_fremu_add_item,
               {{"name", name}, {"price", price}, {"quant", quant}, {"tax_id", 3}, {"tax_value", 0}, {"dept_id", 1}});
  }
  Answer close_doc(long long cash, long long credit = 0) {
    return run(zelvar3_fremu_close_doc,
               {{"cash", cash}, {"credit", credit}, {"postpay", 0}, {"prepay", 0}, {"otherpay", 0}});
  }
  // One whole document: open, a position (for receipts), close.
  Answer document(int kind, long long amount, long long cash, long long credit = 0) {
    open_doc(kind);
    if (kind != 2 && kind != 3) add_item(amount);
    return close_doc(cash, credit);
  }
  json fdstate() { return call(zelvar3_get_fdstate).data(); }

  int handle = 0;
};

inline json journal() { return json::parse(zelvar3emu_journal()); }

}  // namespace emutest
