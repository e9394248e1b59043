// Receipts, corrections, deposits and withdrawals: what the library refuses
// at once, what the register refuses, and the counters and cash they leave.
#include <functional>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

// Takes documents through opening, positions and payment, and reads the counters and the cash back
// from answers and reports. Each test starts with an open shift. item and header lay changes over
// a valid request, so a case shows just the field it spoils. Refusals come at two levels: a
// malformed request fails with -8 or response 2, while one the register cannot accept gets
// response 3 and an extended code. Prices, sums and quantities are integers in ten-thousandths, so
// 10000 is 1.00.
class Documents : public Register {
 public:
  void SetUp() override {
    // The base comes first because opening the shift needs its connection. The opening takes
    // fiscal number 2, which the number checks below count on.
    Register::SetUp();
    open_shift();
  }
  Answer item(const json& changes) {
    json request = {{"name", "Товар"}, {"price", 10000}, {"quant", 10000}, {"tax_id", 3}, {"dept_id", 1}};
    // Replaces or adds keys but cannot remove one: {"quant", 0} keeps the price of 1.00 and
    // changes the quantity alone.
    request.update(changes);
    return run(zelvar3_fremu_add_item, request);
  }
  Answer header(const json& changes) {
    json request = {{"user_name", "A"}, {"doc_kind", 0}, {"taxcode", 1}};
    // A request that lacks a key cannot be built this way, so the case without taxcode calls the
    // export directly.
    request.update(changes);
    return run(zelvar3_fremu_open_doc, request);
  }
};

// play performs the preparing steps and returns only the last answer, the one that must be refused
// with extended.
struct Refusal {
  const char* what;
  std::function<Answer(Documents&)> play;
  int extended;
};

// In these cases 109 is for payments that do not fit the document, 112 for too little cash in the
// drawer, 113 for a step out of order and 106 for a value that is not accepted. The 64-bit case
// takes 9 x 10^18 twice, past the limit of about 9.22 x 10^18.
TEST_F(Documents, TheRegisterRefusesWhatItsStateOrTheValuesForbid) {
  const std::vector<Refusal> cases = {
      {"payments short of the total", [](Documents& d) { d.open_doc(0); d.add_item(100000); return d.close_doc(50000); }, 109},
      {"card above the total", [](Documents& d) { d.open_doc(0); d.add_item(100000); return d.close_doc(0, 150000); }, 109},
      {"negative payment", [](Documents& d) { d.open_doc(0); d.add_item(100000); return d.close_doc(-100, 100100); }, 109},
      {"deposit of nothing", [](Documents& d) { d.open_doc(2); return d.close_doc(0); }, 109},
      {"deposit by card", [](Documents& d) { d.open_doc(2); return d.close_doc(0, 10000); }, 109},
      {"withdrawal above the cash", [](Documents& d) { d.open_doc(3); return d.close_doc(10000); }, 112},
      {"cash refund above the cash", [](Documents& d) { d.open_doc(1); d.add_item(10000); return d.close_doc(10000); }, 112},
      {"purchase paid from an empty drawer", [](Documents& d) { d.open_doc(5); d.add_item(10000); return d.close_doc(10000); }, 112},
      {"receipt without positions", [](Documents& d) { d.open_doc(0); return d.close_doc(10000); }, 113},
      {"position without a document", [](Documents& d) { return d.add_item(10000); }, 113},
      {"payment without a document", [](Documents& d) { return d.close_doc(10000); }, 113},
      {"position in a deposit", [](Documents& d) { d.open_doc(2); return d.add_item(10000); }, 113},
      {"agent data before a position", [](Documents& d) { d.open_doc(0); return d.run(zelvar3_fremu_set_agent, {{"agent", 1}}); }, 113},
      {"print inside a document", [](Documents& d) { d.open_doc(0); return d.run(zelvar3_fremu_print, {{"text_type", 1}, {"text", "x"}}); }, 113},
      {"unknown doc_kind", [](Documents& d) { return d.header({{"doc_kind", 4}}); }, 106},
      {"taxation system not registered", [](Documents& d) { return d.header({{"taxcode", 2}}); }, 106},
      {"receipt without taxcode", [](Documents& d) { return d.run(zelvar3_fremu_open_doc, {{"doc_kind", 0}}); }, 106},
      {"correction kind 2", [](Documents& d) { return d.header({{"doc_kind", 7}, {"correction_kind", 2}}); }, 106},
      {"quantity 0", [](Documents& d) { d.open_doc(0); return d.item({{"quant", 0}}); }, 106},
      {"negative price", [](Documents& d) { d.open_doc(0); return d.item({{"price", -100}}); }, 106},
      {"tax_id 7", [](Documents& d) { d.open_doc(0); return d.item({{"tax_id", 7}}); }, 106},
      {"department 17", [](Documents& d) { d.open_doc(0); return d.item({{"dept_id", 17}}); }, 106},
      {"discount above the amount", [](Documents& d) { d.open_doc(0); return d.item({{"item_disc_abs", 10100}}); }, 106},
      {"amount beyond 64 bits", [](Documents& d) { d.open_doc(0); return d.item({{"price", 9000000000000000000LL}, {"quant", 20000}}); }, 106},
      {"EAN-13 of five digits", [](Documents& d) { d.open_doc(0); return d.run(zelvar3_fremu_add_text, {{"text_type", 3}, {"text", "12345"}}); }, 106},
      {"text_type 6", [](Documents& d) { d.open_doc(0); return d.run(zelvar3_fremu_add_text, {{"text_type", 6}, {"text", "x"}}); }, 106},
      {"agent 8", [](Documents& d) { d.open_doc(0); d.add_item(10000); return d.run(zelvar3_fremu_set_agent, {{"agent", 8}}); }, 106},
  };
  for (const Refusal& c : cases) {
    Answer a = c.play(*this);
    EXPECT_EQ(a.response(), 3) << c.what << ": " << a.text;
    EXPECT_EQ(a.extended(), c.extended) << c.what << ": " << a.text;
    // Without this, a document left open would make the next case fail with 113 for the wrong
    // reason. Some cases leave none open, so the answer is not checked.
    zemu_client::run(zelvar3_fremu_cancel_doc, handle);
  }
  // None of them left a trace in the counters or the drawer.
  json x = run(zelvar3_fremu_report_x).data();
  EXPECT_EQ(x["shift_cash"], 0);
  EXPECT_EQ(x["shift_doc_number"], 0);
  // Only the registration and the shift opening have numbers; refused and cancelled documents use
  // up none.
  EXPECT_EQ(fdstate()["fd_last_doc"], 2);
}

TEST_F(Documents, ARefusedPaymentLeavesTheReceiptOpen) {
  open_doc(0);
  add_item(100000);
  ASSERT_EQ(close_doc(50000).extended(), 109);
  // Paid in full without adding the position again: the refusal kept it, and the total counts it
  // once.
  Answer paid = close_doc(100000);
  EXPECT_EQ(paid.response(), 0);
  EXPECT_EQ(paid.data()["sales"]["check_total"], 100000);
}

// Text that cannot be parsed, or null, gives -8. JSON that parses but has the wrong shape gives
// result 0 with response 2. The largest number listed is 2^64 - 1, above the signed limit of 2^63
// - 1.
TEST_F(Documents, TheLibraryRefusesMalformedRequestsAtOnce) {
  struct Case {
    const char* request;
    int result;
    int response;  // of the first answer, when result is 0
  };
  const Case cases[] = {
      {"{\"doc_kind\":", -8, 0},
      {"not json", -8, 0},
      {nullptr, -8, 0},
      {"[1,2]", 0, 2},
      {"null", 0, 2},
      {"{}", 0, 2},                                   // doc_kind missing
      {R"({"doc_kind":"0"})", 0, 2},                 // a string for an integer
      {R"({"doc_kind":0.5})", 0, 2},                 // a fraction
      {R"({"doc_kind":0,"user_name":7})", 0, 2},    // an integer for a string
      {R"({"doc_kind":18446744073709551615})", 0, 2},  // beyond 64 signed bits
  };
  for (const Case& c : cases) {
    // Starts at -1 so that the 0 expected below proves the export wrote it, even when it refused
    // the request.
    int task = -1;
    const char* text = nullptr;
    int result = zelvar3_fremu_open_doc(handle, kTimeout, &task, c.request, &text);
    // Null is replaced by a word because streaming a null char pointer is undefined.
    EXPECT_EQ(result, c.result) << (c.request ? c.request : "null");
    EXPECT_EQ(task, 0) << (c.request ? c.request : "null");
    if (result == 0) {
      EXPECT_EQ(json::parse(text)["response"], c.response) << c.request;
    }
  }
  EXPECT_FALSE(call(zelvar3_get_state).data()["dev_context"].get<int>() & 0x400) << "no document opened";
  // Where the register takes null, null passes.
  EXPECT_EQ(zemu_client::run_text(zelvar3_fremu_close_shift, handle, "null").response(), 0);
}

TEST_F(Documents, CountersAndCashFollowEveryKindOfDocument) {
  struct Doc {
    int kind;
    long long amount, cash, credit;
  };
  // The order matters: the deposit comes first so that the return and the purchase find cash to
  // pay out. Deposits and withdrawals have no positions, hence amount 0.
  const Doc docs[] = {
      {2, 0, 10000000, 0},      // deposit 1000.00
      {0, 5998000, 6000000, 0}, // sale 599.80 paid 600.00 in cash, change 0.20
      {1, 1000000, 1000000, 0}, // sale return 100.00 in cash
      {5, 500000, 500000, 0},   // purchase 50.00 in cash
      {6, 200000, 200000, 0},   // purchase return 20.00 in cash
      {7, 300000, 300000, 0},   // sale correction 30.00 in cash
      {8, 100000, 0, 100000},   // purchase correction 10.00 by card
      {3, 0, 2000000, 0},       // withdrawal 200.00
      {0, 2500000, 0, 2500000}, // sale 250.00 by card
  };
  for (const Doc& d : docs) ASSERT_EQ(document(d.kind, d.amount, d.cash, d.credit).response(), 0) << d.kind;
  json z = run(zelvar3_fremu_close_shift, {{"user_name", "A"}}).data();
  // Counters take the document's amount, not the money handed over, and cash and card alike: the
  // two sales give 5998000 + 2500000 = 8498000.
  const std::pair<const char*, std::pair<int, long long>> expected[] = {
      {"sales", {2, 8498000}},           {"sales_return", {1, 1000000}},   {"buys", {1, 500000}},
      {"buys_return", {1, 200000}},      {"sales_correction", {1, 300000}}, {"buys_correction", {1, 100000}},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(z[e.first]["check_count"], e.second.first) << e.first;
    EXPECT_EQ(z[e.first]["check_total"], e.second.second) << e.first;
  }
  // 1000 + 599.80 - 100 - 50 + 20 + 30 - 200
  EXPECT_EQ(z["shift_cash"], 12998000);
  // Nine documents were made, but the deposit and the withdrawal are not counted. They take no
  // fiscal number either, as the sum in the next line shows.
  EXPECT_EQ(z["shift_doc_number"], 7);
  EXPECT_EQ(z["fd_number"], 1 + 1 + 7 + 1);  // registration, opening, receipts, closing
}

// Price times quantity is divided by 10000 and rounded to a multiple of 100, with halves going up:
// 10000 x 3350 gives 3350, then 3400. The discount comes off afterwards: 600 x 5000 gives 300,
// less 100 leaves 200.
TEST_F(Documents, PositionAmountsRoundToHundredths) {
  struct Case {
    long long price, quant, discount, total;
  };
  const Case cases[] = {
      {899000, 15000, 0, 1348500},  // 89.90 x 1.5 = 134.85
      {10000, 3330, 0, 3300},       // 1.00 x 0.333 = 0.333 -> 0.33
      {10000, 3350, 0, 3400},       // 1.00 x 0.335 -> 0.34
      {600, 5000, 100, 200},        // 0.06 x 0.5 = 0.03, less 0.01
  };
  for (const Case& c : cases) {
    open_doc(0);
    // The total is read from the position's own answer, so no payment is needed to see it.
    Answer a = item({{"price", c.price}, {"quant", c.quant}, {"item_disc_abs", c.discount}});
    EXPECT_EQ(a.data()["check_total"], c.total) << c.price << " x " << c.quant;
    zemu_client::run(zelvar3_fremu_cancel_doc, handle);
  }
}

TEST_F(Documents, ACorrectionWithoutPositionsTakesItsPayments) {
  ASSERT_EQ(header({{"doc_kind", 7}, {"correction_kind", 1}, {"correction_date", kStart - 86400},
                    {"correction_document", "П-17"}, {"correction_description", "Сбой"}})
                .response(),
            0);
  // With no positions to add up, the total is the sum of the payments: 50000 + 20000 = 70000. Only
  // the cash part reaches the drawer. An ordinary receipt without positions is refused with 113.
  Answer closed = close_doc(50000, 20000);
  ASSERT_EQ(closed.response(), 0) << closed.text;
  EXPECT_EQ(closed.data()["sales_correction"]["check_total"], 70000);
  EXPECT_EQ(closed.data()["shift_cash"], 50000);
}

TEST_F(Documents, CashOutIsCheckedAgainstTheDrawerAfterChange) {
  ASSERT_EQ(document(2, 0, 100000).response(), 0);  // 10.00 in the drawer
  // A 15.00 refund paid with 15.00 cash exceeds it; 10.00 cash and 5.00 card fit.
  open_doc(1);
  add_item(150000);
  // 150000 in cash exceeds the 100000 in the drawer, and the receipt stays open for another try.
  // Paying out exactly what the drawer holds is allowed, and leaves it at 0.
  EXPECT_EQ(close_doc(150000).extended(), 112);
  EXPECT_EQ(close_doc(100000, 50000).response(), 0);
  EXPECT_EQ(run(zelvar3_fremu_report_x).data()["shift_cash"], 0);
}

}  // namespace
}  // namespace emutest
