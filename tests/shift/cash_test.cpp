// Cash deposits and withdrawals: the amount by every host kind, the two
// requests, and the cancel after a failed close.
#include <cmath>
#include <limits>
#include <string>

#include "till_fixture.h"

namespace {

// Each test sends an amount through cash() and then compares what reached the emulator: the
// request that opens the document, the one that closes it, and any cancel.
class Cash : public Till {
 protected:
  // An open shift with 1000.00 in the drawer, and an empty journal.
  void SetUp() override {
    Till::SetUp();
    std::string document;
    ASSERT_TRUE(callWithDocument("OpenShift", "", document));
    // Amounts on the device side are ten-thousandths: 10000000 / 10000 = 1000.00. Kind 2 is the
    // doc_kind a deposit is opened with below.
    makeDocument(2, 10000000);
    // Some tests compare the journal without clearing it first, so the calls made here must not be
    // in it.
    emulator().clearJournal();
  }
  bool cash(const tVariant& amount, const std::string& parameters = "") {
    std::vector<tVariant> p{text(id), text(parameters), amount};
    return call("CashInOutcome", p);
  }
  static tVariant r8(double v) {
    tVariant p{};
    p.vt = VTYPE_R8;
    p.dblVal = v;
    return p;
  }
  // The tag and the member must name the same kind; nothing here checks that they do. Callers
  // spell out T because a literal such as -3 deduces int, which conflicts with the type of a
  // narrower member.
  template <typename T>
  static tVariant number(TYPEVAR tag, T v, T tVariant::*member) {
    tVariant p{};
    p.vt = tag;
    p.*member = v;
    return p;
  }
};

// The sign chooses the document, 2 for a deposit and 3 for a withdrawal, and the close carries the
// amount without its sign: -150.50 opens kind 3 and closes with 1505000. 10.005 is cut to 10.00,
// so 100000 is sent.
TEST_F(Cash, AmountsOfEveryNumberKind) {
  const struct {
    const char* what;
    tVariant amount;
    const char* open;
    const char* close;
  } cases[] = {
      {"R8 1000.00", r8(1000.00), R"({"doc_kind":2,"user_name":""})", R"({"cash":10000000})"},
      {"R8 -150.50", r8(-150.50), R"({"doc_kind":3,"user_name":""})", R"({"cash":1505000})"},
      {"R8 -0.5", r8(-0.5), R"({"doc_kind":3,"user_name":""})", R"({"cash":5000})"},
      {"R8 10.005: below a hundredth is dropped", r8(10.005), R"({"doc_kind":2,"user_name":""})", R"({"cash":100000})"},
      {"R8 -10.005", r8(-10.005), R"({"doc_kind":3,"user_name":""})", R"({"cash":100000})"},
      {"R4 2.5", number<float>(VTYPE_R4, 2.5f, &tVariant::fltVal), R"({"doc_kind":2,"user_name":""})", R"({"cash":25000})"},
      {"I1 -3", number<int8_t>(VTYPE_I1, -3, &tVariant::i8Val), R"({"doc_kind":3,"user_name":""})", R"({"cash":30000})"},
      {"I2 -150", number<int16_t>(VTYPE_I2, -150, &tVariant::shortVal), R"({"doc_kind":3,"user_name":""})", R"({"cash":1500000})"},
      {"I4 7", number<int32_t>(VTYPE_I4, 7, &tVariant::lVal), R"({"doc_kind":2,"user_name":""})", R"({"cash":70000})"},
      {"I8 -9", number<int64_t>(VTYPE_I8, -9, &tVariant::llVal), R"({"doc_kind":3,"user_name":""})", R"({"cash":90000})"},
      {"UI1 200", number<uint8_t>(VTYPE_UI1, 200, &tVariant::ui8Val), R"({"doc_kind":2,"user_name":""})", R"({"cash":2000000})"},
      {"UI4 40", number<uint32_t>(VTYPE_UI4, 40, &tVariant::ulVal), R"({"doc_kind":2,"user_name":""})", R"({"cash":400000})"},
  };
  // The rows share one drawer, so their order matters: it starts at 1000.00, and each withdrawal
  // must be covered by what the rows before it left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emulator().clearJournal();
    EXPECT_TRUE(cash(c.amount)) << "code " << code();
    EXPECT_EQ(code(), 0);
    EXPECT_EQ(requests("zelvar3_fremu_open_doc"), std::vector<std::string>{c.open});
    EXPECT_EQ(requests("zelvar3_fremu_close_doc"), std::vector<std::string>{c.close});
    EXPECT_TRUE(emulator().calls("zelvar3_fremu_cancel_doc").empty());
  }
}

// 1e16 would be 1e20 ten-thousandths, while a signed 64-bit integer ends near 9.2e18. NaN has its
// own row because it compares false with any limit.
TEST_F(Cash, AmountsThatAreNoNumberOrTooLargeAreRefusedBeforeTheDevice) {
  tVariant empty = emptyValue();
  tVariant boolean{};
  boolean.vt = VTYPE_BOOL;
  // Set to true so that the refusal rests on the kind, not on a zero value.
  boolean.bVal = true;
  const struct {
    const char* what;
    tVariant amount;
  } cases[] = {
      {"text", text("100")},
      {"empty", empty},
      {"boolean", boolean},
      {"NaN", r8(std::numeric_limits<double>::quiet_NaN())},
      {"infinity", r8(-std::numeric_limits<double>::infinity())},
      {"1e16: beyond 64-bit ten-thousandths", r8(1e16)},
      {"-1e300", r8(-1e300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emulator().clearJournal();
    EXPECT_FALSE(cash(c.amount));
    EXPECT_EQ(code(), 9);
    EXPECT_TRUE(emulator().journal().empty()) << emulator().journal().dump();
  }
}

TEST_F(Cash, CashierAndTheLoggedAmount) {
  ASSERT_TRUE(cash(r8(-150.5), R"(<In><Parameters CashierName="Иванов" CashierINN="7702"/></In>)"));
  // Checked before the second call, whose opening would add another entry to the list.
  EXPECT_EQ(requests("zelvar3_fremu_open_doc"),
            std::vector<std::string>{R"({"doc_kind":3,"user_inn":"7702","user_name":"Иванов"})"});
  ASSERT_TRUE(cash(r8(1000000)));
  // The log keeps the sign that the request drops, and shows six significant digits, so 1000000
  // becomes 1e+06.
  EXPECT_EQ(log->messages("AddInZelvar::cashInOutcome"), (std::vector<std::string>{"-150.5", "1e+06"}));
}

TEST_F(Cash, TheRegistersRefusalsAndTheCancelAfterAFailedClose) {
  // A deposit of 0 goes to the device as the host asked, which refuses it.
  EXPECT_FALSE(cash(r8(0)));
  EXPECT_EQ(code(), 12);
  EXPECT_EQ(requests("zelvar3_fremu_open_doc"), std::vector<std::string>{R"({"doc_kind":2,"user_name":""})"});
  EXPECT_EQ(requests("zelvar3_fremu_close_doc"), std::vector<std::string>{R"({"cash":0})"});
  // The opening succeeded and only the close was refused, so one document is left to cancel.
  EXPECT_EQ(emulator().calls("zelvar3_fremu_cancel_doc").size(), 1u);

  // More than the drawer holds; the cancel finds the connection gone and the
  // close's code stays. The connection is made again with Open's steps; the
  // register's last document is still the one read just after the opening,
  // so the register still holds this till's document, and it is cancelled.
  emulator().clearJournal();
  // Call 1 is the withdrawal's first cancel; the one made for the refused deposit above does not
  // count.
  emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"result", -1}});
  // One hundredth more than the 1000.00 in the drawer, which the refused deposit of 0 left
  // unchanged.
  EXPECT_FALSE(cash(r8(-1000.01)));
  EXPECT_EQ(code(), 13);
  EXPECT_EQ(emulator().calls("zelvar3_fremu_cancel_doc").size(), 2u);
  // The first cancel fails at the call itself, so no poll follows it; the last query belongs to
  // the second cancel.
  EXPECT_EQ(exportsCalled(),
            (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_fremu_query", "zelvar3_get_fdstate",
                                      "zelvar3_fremu_close_doc", "zelvar3_fremu_query", "zelvar3_fremu_cancel_doc",
                                      "zelvar3_open", "zelvar3_fremu_enter", "zelvar3_get_fdstate",
                                      "zelvar3_fremu_cancel_doc", "zelvar3_fremu_query"}));
  EXPECT_TRUE(cash(r8(100))) << "the register holds no document open";
}

}  // namespace
