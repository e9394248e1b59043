// ProcessCorrectionCheck against the emulator.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "support/local_time_text.h"

namespace {

// The request carries money and quantity in ten-thousandths: discount 0.01 becomes 100 and
// quantity 0.5 becomes 5000. The price is raised by the discount per unit, 0.04 + 0.01 / 0.5 =
// 0.06, and is sent as 600. VATRate "10" travels as tax_id 2.
const std::string kSugar =
    R"(<FiscalString Name="Сахар" Quantity="0.5" PriceWithDiscount="0.04" DiscountAmount="0.01" Department="20")"
    R"( VATRate="10" VATAmount="0" PaymentMethod="4" CalculationSubject="1" CalculationAgent="2">)"
    R"(<AgentData AgentPhone="+71"/><GoodCodeData GTIN="04600000000008"/></FiscalString>)";
// 0.5 at 0.04 less 0.01: the register's sum of price 0.06 x 0.5 less 0.01 is
// the host's 0.02; price 0.04 would take the discount off twice.
const char* const kSugarRequest =
    R"({"dept_id":0,"intcode":"123","item_disc_abs":100,"name":"Сахар","payment_method":4,"price":600,"quant":5000,"tax_id":2,"tax_value":0})";

// Gives these tests a suite name of their own; the reset register, the open connection, the open
// shift and the empty journal come from the base class before each test.
class Correction : public ComponentOnRegister {};

// Text lines, barcodes and agent data are not sent: a correction carries
// only its fiscal positions.
TEST_F(Correction, SendsHeaderPositionsAndPayments) {
  const std::string package = receiptPackage(
      R"(<Parameters CashierName="Иванов" CashierInn="500100732259" OperationType="1" TaxationSystem="0" AgentType="1")"
      R"( CustomerInfo="ООО Ромашка" CustomerEmail="a@b.ru"><CorrectionData Type="0" Description="ошибка кассира")"
      R"( Date="2019-12-07T10:15:00" Number="12-a"/><AgentData AgentPhone="+71"/></Parameters>)",
      R"(<TextString Text="строка"/>)" + kSugar + R"(<Barcode Type="EAN13" Value="4600000000008"/>)",
      R"(Cash="0.02")");
  std::string output;
  ASSERT_TRUE(processCorrectionCheck(package, &output)) << lastCode();
  // Requests are compared as whole texts, so the order of keys and the absence of a key count as
  // much as the values. OperationType 1 becomes doc_kind 7, TaxationSystem 0 becomes taxcode 1,
  // and cash 0.02 becomes 200. The date goes through localSeconds, so the expectation follows the
  // time zone of the machine.
  const std::vector<DeviceCall> expected = {
      {"fremu_open_doc",
       R"({"client_contact":"a@b.ru","client_name":"ООО Ромашка","correction_date":)" +
           std::to_string(localSeconds(2019, 12, 7, 10, 15, 0)) +
           R"(,"correction_description":"ошибка кассира","correction_document":"12-a","correction_kind":0,)"
           R"("doc_kind":7,"taxcode":1,"user_inn":"500100732259","user_name":"Иванов"})"},
      {"fremu_add_item", kSugarRequest},
      {"fremu_close_doc", R"({"cash":200,"credit":0,"otherpay":0,"postpay":0,"prepay":0})"},
  };
  EXPECT_EQ(expected, deviceCalls());
  // The document number is taken from the register's last answer instead of being fixed, which
  // ties CheckNumber in the output to the document just closed.
  const auto closed = lastTaskAnswer()["data"];
  EXPECT_EQ(1, closed["sales_correction"]["check_count"]);
  EXPECT_NE(std::string::npos, output.find("CheckNumber=\"" + std::to_string(closed["fd_number"].get<std::uint32_t>()) + "\""))
      << output;
}

// Without CorrectionData the kind defaults to 1 and the date to 0. A date without seconds also
// reads as 0, and an empty Number leaves correction_document out of the request. OperationType 3
// opens doc_kind 8 where 1 opens doc_kind 7.
TEST_F(Correction, HeaderWithoutCorrectionData) {
  const struct {
    const char* parameters;
    const char* open;
  } cases[] = {
      {R"(<Parameters OperationType="3" TaxationSystem="0"/>)",
       R"({"correction_date":0,"correction_kind":1,"doc_kind":8,"taxcode":1,"user_name":""})"},
      {R"(<Parameters OperationType="1" TaxationSystem="0"><CorrectionData Date="2019-12-07T10:15" Number=""/></Parameters>)",
       R"({"correction_date":0,"correction_kind":1,"doc_kind":7,"taxcode":1,"user_name":""})"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    // The result is not looked at, as only the opening request matters here. The journal was
    // cleared for this case, so requestsOf returns that one request.
    processCorrectionCheck(receiptPackage(c.parameters, kSugar, R"(Cash="0.02")"));
    EXPECT_EQ(std::vector<std::string>{c.open}, requestsOf("fremu_open_doc")) << c.parameters;
  }
}

// Every case must end with code 9 before the register hears of it. Among them are operation types
// 2 and 4, which a correction does not accept, and a package without Parameters, whose operation
// type stays 0.
TEST_F(Correction, RefusedBeforeAnyDeviceCall) {
  const struct {
    const char* what;
    std::string parameters, positions, payments;
  } cases[] = {
      {"operation type 2", R"(<Parameters OperationType="2"/>)", kSugar, R"(Cash="1")"},
      {"operation type 4", R"(<Parameters OperationType="4"/>)", kSugar, R"(Cash="1")"},
      {"no Parameters", "", kSugar, R"(Cash="1")"},
      {"VAT rate 10%", R"(<Parameters OperationType="1"/>)",
       R"(<FiscalString Quantity="1" PriceWithDiscount="1" VATRate="10%"/>)", R"(Cash="1")"},
      {"unknown element", R"(<Parameters OperationType="3"/>)", kSugar + "<Coupon/>", R"(Cash="1")"},
      {"quantity 0", R"(<Parameters OperationType="1"/>)", R"(<FiscalString Quantity="0" PriceWithDiscount="1"/>)",
       R"(Cash="1")"},
      {"cash inf", R"(<Parameters OperationType="1"/>)", kSugar, R"(Cash="inf")"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    std::string output;
    EXPECT_FALSE(processCorrectionCheck(receiptPackage(c.parameters, c.positions, c.payments), &output)) << c.what;
    EXPECT_EQ(9, lastCode()) << c.what;
    // "<untouched>" is what callWithTexts reports when the output parameter holds no text, so a
    // refusal must not even write an empty one.
    EXPECT_EQ("<untouched>", output) << c.what;
    EXPECT_TRUE(deviceCalls().empty()) << c.what;
  }
}

// Two positions make a full run of four calls: open, add, add, close. callsBefore counts the calls
// up to and including the failing one, so a failure at the second add gives 3.
TEST_F(Correction, FailureAtEveryCall) {
  const std::string package = receiptPackage(R"(<Parameters OperationType="1" TaxationSystem="0"/>)",
                                             kSugar + kSugar, R"(Cash="0.04")");
  const struct {
    const char* exportName;
    int call, extended, code;
    size_t callsBefore;
  } cases[] = {
      {"zelvar3_fremu_open_doc", 1, 108, 11, 1},
      {"zelvar3_fremu_add_item", 2, 106, 9, 3},
      {"zelvar3_fremu_close_doc", 1, 109, 12, 4},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    // The patch turns the answer to the chosen call into a failure with the given extended code;
    // call counts within one export, so 2 picks the second position.
    emulator().inject({{"export", c.exportName}, {"call", c.call}, {"patch", {{"response", 3}, {"extended", c.extended}}}});
    std::string output;
    EXPECT_FALSE(processCorrectionCheck(package, &output)) << c.exportName;
    EXPECT_EQ(c.code, lastCode()) << c.exportName;
    EXPECT_EQ("<untouched>", output) << c.exportName;
    // A document that did not open has nothing to cancel. After a later failure exactly one cancel
    // must follow, so a failed second add shows 3 + 1 = 4 calls and a failed close 4 + 1 = 5.
    const bool opened = std::string(c.exportName) != "zelvar3_fremu_open_doc";
    EXPECT_EQ(c.callsBefore + (opened ? 1 : 0), deviceCalls().size()) << c.exportName;
    EXPECT_EQ(opened ? 1u : 0u, countOf("fremu_cancel_doc")) << c.exportName;
  }
}

}  // namespace
