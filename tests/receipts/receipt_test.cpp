// ProcessCheck against the emulator: the raw requests the register receives,
// the package checks before any device call, and failures at every call.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "device_fixture.h"
#include "support/device_till.h"
#include "support/local_time_text.h"

namespace {

using nlohmann::json;

// The usual Parameters element for tests that are not about the header. It gives both an e-mail
// and a phone, and the open request carries just the phone as client_contact.
const std::string kSeller =
    R"(<Parameters CashierName="Иванов И.И." CashierInn="500100732259" OperationType="1" TaxationSystem="0")"
    R"( CustomerInfo="ООО Ромашка" CustomerINN="7707083893" CustomerEmail="a@b.ru" CustomerPhone="+79990001122"/>)";

// Writes a time as the component does in its answer, from the seconds the register reports. It
// uses the local zone, so the expected text follows the machine the test runs on.
std::string localDateTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&t);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions; the widths pad with
  // zeros, as in 2019-12-07T10:15:00.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1,
                local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  return text;
}

// A fiscal position with the attributes given.
std::string position(const std::string& attributes, const std::string& children = "") {
  return "<FiscalString " + attributes + ">" + children + "</FiscalString>";
}

// The figures are chosen so that the plain sum misses the amount: 33.33 x 3 less 0.01 is 99.98,
// but the host says 99.99. The component must find another price and discount that the register
// adds up to 99.99. The text is built by position() during static initialisation, which works
// because that function needs nothing but its arguments.
const std::string kTea =
    position(R"(Name="Чай" Quantity="3" PriceWithDiscount="33.33" DiscountAmount="0.01" AmountWithDiscount="99.99")"
             R"( Department="2" VATRate="20" VATAmount="16.67" PaymentMethod="4" CalculationSubject="1")",
             R"(<GoodCodeData StampType="444D" Stamp="s" GTIN="04600000000008" SerialNumber="sn1" MarkingCode="m"/>)");
// Money and quantity go out in ten-thousandths: price 333400 is 33.34, discount 300 is 0.03 and
// quantity 30000 is 3, and 33.34 x 3 less 0.03 is 99.99. Tests compare the raw text, so the
// alphabetical order of the keys and the way numbers are written are part of the check.
const char* const kTeaRequest =
    R"({"dept_id":2,"gtin":"04600000000008","intcode":"123","item_attr":1,"item_disc_abs":300,"mark_serial":"sn1",)"
    R"("mark_type":"444D","name":"Чай","payment_method":4,"price":333400,"quant":30000,"tax_id":3,"tax_value":166700})";

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Receipt : public ComponentOnRegister {};

// A sale with every kind of line: the register receives exactly these
// requests, in package order, and the host gets the close answer's data.
TEST_F(Receipt, SaleSendsEveryLineInOrder) {
  // The payments add up to the two positions: 99.99 for the tea and 0.04 x 0.5 = 0.02 for the
  // sugar make 100.01, paid as 50 in cash and 50.01 by card. Changing a position here means
  // changing the payments and the expected close request with it.
  const std::string package = receiptPackage(
      R"(<Parameters CashierName="Иванов И.И." CashierInn="500100732259" OperationType="1" TaxationSystem="0")"
      R"( CustomerInfo="ООО Ромашка" CustomerINN="7707083893" CustomerEmail="a@b.ru" CustomerPhone="+79990001122")"
      R"( AgentType="2"><AgentData AgentOperation="op" AgentPhone="+71" PaymentProcessorPhone="+72")"
      R"( AcquirerOperatorPhone="+73" AcquirerOperatorName="Оператор" AcquirerOperatorAddress="адрес")"
      R"( AcquirerOperatorINN="7700"/></Parameters>)",
      R"(<TextString Text="Спасибо за покупку"/><Barcode Type="EAN13" Value="4600000000008"/>)" + kTea +
          position(R"(Name="Сахар" Quantity="0.5" PriceWithDiscount="0.04" DiscountAmount="0.01" Department="17")"
                   R"( VATRate="10" VATAmount="0" PaymentMethod="4" CalculationSubject="1" CalculationAgent="5")",
                   R"(<VendorData VendorName="Поставщик" VendorINN="7800000000" VendorPhone="+74950000000"/>)") +
          R"(<Barcode Type="QR" Value="https://example.test/r?id=1"/>)",
      R"(Cash="50" ElectronicPayment="50.01")");
  std::string output;
  ASSERT_TRUE(processCheck(package, &output)) << lastCode();
  EXPECT_EQ(0, lastCode());
  // Agent numbers go out one higher than in the package, so AgentType 2 becomes 3 and
  // CalculationAgent 5 becomes 6. The tea has no agent data and gets the receipt's; the sugar has
  // VendorData of its own, so its request holds only provider keys and none of the receipt's
  // phones. The sugar's price of 600 is 0.06: 0.06 x 0.5 less 0.01 gives 0.02. Its department 17
  // is sent as 0, while the tea's 2 is sent unchanged.
  const std::vector<DeviceCall> expected = {
      {"fremu_open_doc",
       R"({"client_contact":"+79990001122","client_inn":"7707083893","client_name":"ООО Ромашка","doc_kind":0,)"
       R"("taxcode":1,"user_inn":"500100732259","user_name":"Иванов И.И."})"},
      {"fremu_add_text", R"({"text":"Спасибо за покупку","text_type":1})"},
      {"fremu_add_text", R"({"text":"4600000000008","text_type":3})"},
      {"fremu_add_item", kTeaRequest},
      {"fremu_set_agent", R"({"agent":3,"payment_op_phone":"+71","payment_reception_op_phone":"+72"})"},
      {"fremu_add_item",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":1,"item_disc_abs":100,"mark_serial":"","mark_type":"",)"
       R"("name":"Сахар","payment_method":4,"price":600,"quant":5000,"tax_id":2,"tax_value":0})"},
      {"fremu_set_agent", R"({"agent":6,"provider_inn":"7800000000","provider_name":"Поставщик","provider_phone":"+74950000000"})"},
      {"fremu_add_text", R"({"text":"https://example.test/r?id=1","text_type":5})"},
      {"fremu_close_doc", R"({"cash":500000,"credit":500100,"otherpay":0,"postpay":0,"prepay":0})"},
  };
  // Comparing the whole list checks order and count as well as content, so an extra or repeated
  // call fails too.
  EXPECT_EQ(expected, deviceCalls());
  // Closing is the last task of the receipt, so the last poll in the journal holds the close
  // answer. Any task sent after it would make this read the wrong one.
  const json closed = lastTaskAnswer()["data"];
  EXPECT_EQ(1000100, closed["sales"]["check_total"]);  // 99.99 + 0.02: the card part is not refused
  // Document number, sign and date are taken from the register's own answer, so no fixed values
  // are needed. The shift number can be a literal 1: SetUp resets the register and opens the first
  // shift.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><OutputParameters><Parameters ShiftNumber=\"1\" CheckNumber=\"" +
                std::to_string(closed["fd_number"].get<std::uint32_t>()) + "\" FiscalSign=\"" +
                std::to_string(closed["fd_sign"].get<std::uint32_t>()) + "\" DateTime=\"" +
                localDateTime(closed["fd_date"].get<std::int64_t>()) + "\"/></OutputParameters>",
            output);
}

// Without positions the document is opened and closed with the payments
// alone; the register refuses to close an empty receipt, so it is cancelled.
TEST_F(Receipt, NoPositionsSendsOpenAndClose) {
  // The empty receipt passes the package checks, so the refusal comes from the register at the
  // close. Its code, 14, must still be the one reported after the cancel that follows.
  EXPECT_FALSE(processCheck(receiptPackage(kSeller, "", R"(Cash="0")")));
  EXPECT_EQ(14, lastCode());
  const std::vector<DeviceCall> expected = {
      {"fremu_open_doc",
       R"({"client_contact":"+79990001122","client_inn":"7707083893","client_name":"ООО Ромашка","doc_kind":0,)"
       R"("taxcode":1,"user_inn":"500100732259","user_name":"Иванов И.И."})"},
      {"fremu_close_doc", R"({"cash":0,"credit":0,"otherpay":0,"postpay":0,"prepay":0})"},
      {"fremu_cancel_doc", ""},
  };
  EXPECT_EQ(expected, deviceCalls());
}

// Header keys by operation type, cashier and customer: the table's values.
TEST_F(Receipt, HeaderKeys) {
  // Operation types 1, 2, 3 and 4 become doc_kind 0, 1, 5 and 6, and taxcode is TaxationSystem
  // plus one. The last row adds one to the largest 32-bit signed value and expects 2147483648, so
  // the sum needs a wider or unsigned type. user_name is sent even when empty, whereas an empty
  // tax number is left out, and the e-mail becomes the contact when there is no phone.
  const struct {
    const char* parameters;
    const char* open;
  } cases[] = {
      {R"(<Parameters OperationType="2" TaxationSystem="0" CashierName=""/>)", R"({"doc_kind":1,"taxcode":1,"user_name":""})"},
      {R"(<Parameters OperationType="3" TaxationSystem="0" CashierName="К" CashierInn=""/>)",
       R"({"doc_kind":5,"taxcode":1,"user_name":"К"})"},
      {R"(<Parameters OperationType="4" TaxationSystem="0" CashierINN="77" CustomerEmail="a@b.ru"/>)",
       R"({"client_contact":"a@b.ru","doc_kind":6,"taxcode":1,"user_inn":"77","user_name":""})"},
      {R"(<Parameters OperationType="1" TaxationSystem="2147483647"/>)",
       R"({"doc_kind":0,"taxcode":2147483648,"user_name":""})"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    // The answer is not looked at, since only the open request matters here.
    processCheck(receiptPackage(c.parameters, kTea, R"(Cash="100")"));
    const auto opens = requestsOf("fremu_open_doc");
    // Exactly one open per package; ASSERT also guards the index on the next line.
    ASSERT_EQ(1u, opens.size()) << c.parameters;
    EXPECT_EQ(c.open, opens[0]) << c.parameters;
  }
}

// One position per case: the position request the register receives.
TEST_F(Receipt, PositionRequests) {
  // Each row varies a few attributes, and the rest show their defaults in the request. Departments
  // 16 and -1 are sent as they are. A quantity is first cut to thousandths and then written in
  // ten-thousandths, so 0.3333 goes out as 3330 and not 3333. An empty or missing VAT rate gives
  // tax_id 3, the same as 18; the package check lets it through although findTaxCode calls the
  // empty text unknown.
  const struct {
    const char* attributes;
    const char* request;
  } cases[] = {
      {R"(Department="16" VATRate="" Quantity="1.5" PriceWithDiscount="10")",
       R"({"dept_id":16,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":15000,"tax_id":3,"tax_value":0})"},
      {R"(Department="-1" VATRate="none" Quantity="1" PriceWithDiscount="10")",
       R"({"dept_id":-1,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":10000,"tax_id":1,"tax_value":0})"},
      {R"(VATRate="0" Quantity="0.3333" PriceWithDiscount="3")",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":30000,"quant":3330,"tax_id":6,"tax_value":0})"},
      {R"(VATRate="10/110" Quantity="1" PriceWithDiscount="10" VATAmount="0.91")",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":10000,"tax_id":4,"tax_value":9100})"},
      {R"(VATRate="20/120" Quantity="1" PriceWithDiscount="10")",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":10000,"tax_id":5,"tax_value":0})"},
      {R"(VATRate="18/118" Quantity="1" PriceWithDiscount="10")",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":10000,"tax_id":5,"tax_value":0})"},
      // a negative discount is not sent: the price carries the host's amount
      {R"(VATRate="18" Quantity="1" PriceWithDiscount="10" DiscountAmount="-0.01")",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":10000,"tax_id":3,"tax_value":0})"},
      // symmetric rounding: -0.5 is -5000, not -4900
      {R"(Quantity="1" PriceWithDiscount="10" VATAmount="-0.5")",
       R"({"dept_id":0,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":0,"mark_serial":"","mark_type":"","name":"","payment_method":0,"price":100000,"quant":10000,"tax_id":3,"tax_value":-5000})"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    // Cash of 100 exceeds each of these positions, and the outcome of the close plays no part: the
    // position request has been sent by then.
    processCheck(receiptPackage(kSeller, position(c.attributes), R"(Cash="100")"));
    const auto items = requestsOf("fremu_add_item");
    ASSERT_EQ(1u, items.size()) << c.attributes << " code " << lastCode();
    EXPECT_EQ(c.request, items[0]) << c.attributes;
  }
}

// Agent requests: which keys each agent type carries, and which request
// follows which position.
TEST_F(Receipt, AgentRequests) {
  // Gives all the agent texts at once, so that a request shows which of them its agent type
  // selects and which it drops.
  const std::string allTexts =
      R"(AgentOperation="op" AgentPhone="+71" PaymentProcessorPhone="+72" AcquirerOperatorPhone="+73")"
      R"( AcquirerOperatorName="Оп" AcquirerOperatorAddress="адр" AcquirerOperatorINN="77")";
  const std::string vendor = R"(<VendorData VendorName="П" VendorINN="78" VendorPhone="+74"/>)";
  // The agent type selects the keys. Types 0 and -1 carry the operation, the agent phone and the
  // transfer operator; 2 and 3 carry the agent and processor phones; 4 carries no text even though
  // all were given. An empty text gives no key, as the row with type 1 shows. Vendor data add the
  // provider keys whatever the type, and are enough for a request without any AgentData.
  const struct {
    std::string children;
    const char* agentType;
    const char* request;
  } cases[] = {
      {"<AgentData " + allTexts + "/>", "0",
       R"({"agent":1,"payment_op_action":"op","payment_op_phone":"+71","transfer_op_addr":"адр","transfer_op_inn":"77","transfer_op_name":"Оп","transfer_op_phone":"+73"})"},
      {"<AgentData " + allTexts + "/>", "-1",
       R"({"agent":0,"payment_op_action":"op","payment_op_phone":"+71","transfer_op_addr":"адр","transfer_op_inn":"77","transfer_op_name":"Оп","transfer_op_phone":"+73"})"},
      {"<AgentData " + allTexts + "/>", "2", R"({"agent":3,"payment_op_phone":"+71","payment_reception_op_phone":"+72"})"},
      {"<AgentData " + allTexts + "/>", "3", R"({"agent":4,"payment_op_phone":"+71","payment_reception_op_phone":"+72"})"},
      {"<AgentData " + allTexts + "/>", "4", R"({"agent":5})"},
      {"<AgentData " + allTexts + "/>" + vendor, "6", R"({"agent":7,"provider_inn":"78","provider_name":"П","provider_phone":"+74"})"},
      {"<AgentData AgentPhone=\"\" AgentOperation=\"op\"/>", "1", R"({"agent":2,"payment_op_action":"op"})"},
      {vendor, "0", R"({"agent":1,"provider_inn":"78","provider_name":"П","provider_phone":"+74"})"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    const std::string parameters = std::string(R"(<Parameters OperationType="1" AgentType=")") + c.agentType + "\">" +
                                   c.children + "</Parameters>";
    processCheck(receiptPackage(parameters, position(R"(Quantity="1" PriceWithDiscount="1")"), R"(Cash="1")"));
    // Comparing with a list of one also fails when the request is sent twice or not at all.
    EXPECT_EQ(std::vector<std::string>{c.request}, requestsOf("fremu_set_agent")) << c.agentType << c.children;
  }

  // The receipt's request after every fiscal position without data of its
  // own, the position's own request otherwise; none after text lines.
  emulator().clearJournal();
  // Here the receipt has agent data, so a position without its own must fall back on them.
  const std::string receiptAgent = R"(<Parameters OperationType="1" AgentType="2"><AgentData AgentPhone="+71"/></Parameters>)";
  const std::string one = R"(Quantity="1" PriceWithDiscount="1")";
  // Four fiscal positions of 1 each are paid with 4. The second has VendorData, so its empty
  // AgentData element does not send it back to the receipt's request, and it goes out with its own
  // type as agent 4. The third shows that the receipt's request returns afterwards: nothing of the
  // second position lingers.
  ASSERT_TRUE(processCheck(
      receiptPackage(receiptAgent,
                     position(one) + R"(<TextString Text="x"/>)" +
                         position(one + R"( CalculationAgent="3")", vendor + "<AgentData/>") + position(one) +
                         position(one + R"( CalculationAgent="1")", "<AgentData AgentPhone=\"+79\"/>"),
                     R"(Cash="4")")))
      << lastCode();
  std::vector<std::string> sequence;
  // Agent calls are replaced by their request and others keep their name, so one list shows both
  // the order and which agent data followed which position.
  for (const DeviceCall& call : deviceCalls())
    sequence.push_back(call.call == "fremu_set_agent" ? call.request : call.call);
  const std::vector<std::string> expected = {
      "fremu_open_doc",
      "fremu_add_item", R"({"agent":3,"payment_op_phone":"+71"})",
      "fremu_add_text",
      "fremu_add_item", R"({"agent":4,"provider_inn":"78","provider_name":"П","provider_phone":"+74"})",
      "fremu_add_item", R"({"agent":3,"payment_op_phone":"+71"})",
      "fremu_add_item", R"({"agent":2,"payment_op_phone":"+79"})",
      "fremu_close_doc"};
  EXPECT_EQ(expected, sequence);
}

// A package the register cannot take is refused with 9 before any device
// call, wherever in the package the fault stands.
TEST_F(Receipt, RefusedBeforeAnyDeviceCall) {
  // Valid on its own, so when it stands beside a faulty part the fault alone can cause the
  // refusal.
  const std::string good = position(R"(Quantity="1" PriceWithDiscount="1")");
  // In the 10% row a good position stands before the bad one, which shows that the whole package
  // is checked before the first request. "nan" and "inf" fail as text that is not a number,
  // whereas 1e300 reads as a double and fails on its size. A quantity of 0.0004 is above zero but
  // rounds to no thousandths at all, so it is refused like 0. The rates 5, 7, 5/105 and 7/107 have
  // no code here.
  const struct {
    const char* what;
    std::string parameters, positions, payments;
  } cases[] = {
      {"no Parameters", "", good, R"(Cash="1")"},
      {"operation type 5", R"(<Parameters OperationType="5"/>)", good, R"(Cash="1")"},
      {"VAT rate 10%", kSeller, good + position(R"(Quantity="1" PriceWithDiscount="1" VATRate="10%")"), R"(Cash="2")"},
      {"VAT rate 5", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" VATRate="5")"), R"(Cash="1")"},
      {"VAT rate 7", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" VATRate="7")"), R"(Cash="1")"},
      {"VAT rate 5/105", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" VATRate="5/105")"), R"(Cash="1")"},
      {"VAT rate 7/107", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" VATRate="7/107")"), R"(Cash="1")"},
      {"unknown element", kSeller, good + R"(<Discount Quantity="1"/>)", R"(Cash="1")"},
      {"quantity 0", kSeller, position(R"(Quantity="0" PriceWithDiscount="1")"), R"(Cash="1")"},
      {"quantity -1", kSeller, position(R"(Quantity="-1" PriceWithDiscount="1")"), R"(Cash="1")"},
      {"quantity below a thousandth", kSeller, position(R"(Quantity="0.0004" PriceWithDiscount="1")"), R"(Cash="1")"},
      {"quantity nan", kSeller, position(R"(Quantity="nan" PriceWithDiscount="1")"), R"(Cash="1")"},
      {"price inf", kSeller, position(R"(Quantity="1" PriceWithDiscount="inf")"), R"(Cash="1")"},
      {"price 1e300", kSeller, position(R"(Quantity="1" PriceWithDiscount="1e300")"), R"(Cash="1")"},
      {"amount 1e300", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" AmountWithDiscount="1e300")"), R"(Cash="1")"},
      {"discount nan", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" DiscountAmount="nan")"), R"(Cash="1")"},
      {"VAT amount -inf", kSeller, position(R"(Quantity="1" PriceWithDiscount="1" VATAmount="-inf")"), R"(Cash="1")"},
      {"price x quantity beyond the register", kSeller, position(R"(Quantity="1e9" PriceWithDiscount="1e12")"), R"(Cash="1")"},
      {"cash nan", kSeller, good, R"(Cash="nan")"},
      {"card 1e300", kSeller, good, R"(ElectronicPayment="1e300")"},
      {"barter 1e15", kSeller, good, R"(Barter="1e15")"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    std::string output;
    EXPECT_FALSE(processCheck(receiptPackage(c.parameters, c.positions, c.payments), &output)) << c.what;
    EXPECT_EQ(9, lastCode()) << c.what;
    // The output parameter must stay as the caller passed it, not become an empty text.
    EXPECT_EQ("<untouched>", output) << c.what;
    // No open, and so no cancel either: a document must never be started for a package that cannot
    // be finished.
    EXPECT_TRUE(deviceCalls().empty()) << c.what;
  }
}

// A failure at each device call: that call's code, one cancel after a
// successful open and none before, nothing given to the host, and nothing
// sent after the failing call but the cancel.
TEST_F(Receipt, FailureAtEveryCall) {
  // Gives nine calls in a fixed order: open, text, then item and agent for A, B and C, then close.
  // The receipt's agent data cause an agent request after every position, so agent calls can fail
  // too. Adding a line here shifts the positions in the table below.
  const std::string package = receiptPackage(
      R"(<Parameters OperationType="1" AgentType="1"><AgentData AgentPhone="+71"/></Parameters>)",
      R"(<TextString Text="строка"/>)" + position(R"(Name="A" Quantity="1" PriceWithDiscount="1")") +
          position(R"(Name="B" Quantity="1" PriceWithDiscount="2")") +
          position(R"(Name="C" Quantity="1" PriceWithDiscount="3")"),
      R"(Cash="6")");
  // call counts within one export, while callsBefore counts all of them. The third add_item
  // belongs to position C: open, text, A with its agent, B with its agent and then C make 7. The
  // same extended value gives the same code whichever call fails: 109 is 12 both for add_item and
  // for close_doc.
  const struct {
    const char* exportName;
    int call;
    int extended;
    int code;
    size_t callsBefore;  // device calls up to and with the failing one
  } cases[] = {
      {"zelvar3_fremu_open_doc", 1, 108, 11, 1},
      {"zelvar3_fremu_add_text", 1, 106, 9, 2},
      {"zelvar3_fremu_add_item", 1, 109, 12, 3},
      {"zelvar3_fremu_set_agent", 1, 113, 14, 4},
      {"zelvar3_fremu_add_item", 3, 112, 13, 7},
      {"zelvar3_fremu_set_agent", 3, 114, 15, 8},
      {"zelvar3_fremu_close_doc", 1, 109, 12, 9},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    // The emulator patches the answer of that one call into a failure; the component still sends
    // the request, so the failing call is in the journal.
    emulator().inject({{"export", c.exportName}, {"call", c.call}, {"patch", {{"response", 3}, {"extended", c.extended}}}});
    std::string output;
    EXPECT_FALSE(processCheck(package, &output)) << c.exportName << c.call;
    EXPECT_EQ(c.code, lastCode()) << c.exportName << c.call;
    EXPECT_EQ("<untouched>", output) << c.exportName << c.call;
    const std::vector<DeviceCall> calls = deviceCalls();
    const bool opened = std::string(c.exportName) != "zelvar3_fremu_open_doc";
    // The cancel adds one call when the document had been opened. A failed open leaves nothing to
    // cancel, so its row ends with a single call.
    ASSERT_EQ(c.callsBefore + (opened ? 1 : 0), calls.size()) << c.exportName << c.call;
    // callsBefore counts from one, hence the index one lower: the failing call must be the last
    // before the cancel.
    EXPECT_EQ(c.exportName, "zelvar3_" + calls[c.callsBefore - 1].call);
    if (opened) {
      EXPECT_EQ("fremu_cancel_doc", calls.back().call) << c.exportName << c.call;
    }
    // The check on the last call would not notice a second cancel earlier in the list; this count
    // does.
    EXPECT_EQ(opened ? 1u : 0u, countOf("fremu_cancel_doc"));
  }
  // The register is usable afterwards: the same package goes through.
  EXPECT_TRUE(processCheck(package)) << lastCode();
}

// The close answer's numbers reach the host whole: a document number above
// 65535, a shift number above 65535 and a fiscal sign of 2^31 or more.
TEST_F(Receipt, FiscalNumbersAreUnsigned32Bit) {
  // polls: open 1, add item 2, close 3
  emulator().inject({{"export", "zelvar3_fremu_query"},
                     {"call", 3},
                     {"patch", {{"data", {{"fd_number", 65536}, {"shift_id", 70000}, {"fd_sign", 4294967295u},
                                          {"fd_date", 2147483748}}}}}});
  // The patched values would show any narrowing on the way to the host: cut to 16 bits, 65536
  // would become 0 and 70000 would become 4464, and 4294967295 as a signed 32-bit number would be
  // -1. The tea position has no agent data, so no further poll comes between the item and the
  // close; an agent request would move the close past poll 3.
  std::string output;
  ASSERT_TRUE(processCheck(receiptPackage(kSeller, kTea, R"(Cash="100")"), &output)) << lastCode();
  // A register counting unsigned 32-bit seconds: its dates go on past 2038.
  EXPECT_NE(std::string::npos, output.find(R"(ShiftNumber="70000" CheckNumber="65536" FiscalSign="4294967295" DateTime=")" +
                                           localTimeText64(2147483748) + "\""))
      << output;
  // 2147483748 is 2^31 + 100 seconds, a quarter past three UTC on 19 January 2038. Far enough west
  // it is still the 18th, so the search stops after the first digit of the day. A signed 32-bit
  // count would land in 1901 instead. The check does not rely on localTimeText64, which made the
  // text above.
  EXPECT_NE(std::string::npos, output.find(R"(DateTime="2038-01-1)")) << output;
}

// A close answer whose data do not read, or that has "response" 0 without
// naming the document it printed (its number, at least 1, and its fiscal
// sign): the receipt is closed on the register, so the host gets 1
// "Protocol error", no cancel is sent, and the register's last document is
// looked up.
TEST_F(Receipt, CloseAnswerThatDoesNotRead) {
  const nlohmann::json patches[] = {
      {{"data", {{"fd_number", "three"}}}},
      {{"data", nullptr}},                   // no data at all
      {{"data", {{"fd_number", nullptr}}}},  // data without fd_number
      {{"data", {{"fd_number", 0}}}},        // document numbers start at 1
      {{"data", {{"fd_sign", nullptr}}}},    // data without fd_sign
      {{"data", "closed"}},
  };
  for (const nlohmann::json& patch : patches) {
    SCOPED_TRACE(patch.dump());
    emulator().clearJournal();
    // polls: open 1, add item 2, close 3
    emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 3}, {"patch", patch}});
    std::string output;
    EXPECT_FALSE(processCheck(receiptPackage(kSeller, kTea, R"(Cash="100")"), &output));
    EXPECT_EQ(1, lastCode());
    EXPECT_EQ("<untouched>", output);
    EXPECT_EQ(0u, countOf("fremu_cancel_doc"));
    EXPECT_EQ(2u, countOf("get_fdstate")) << "the baseline after the opening, and the printed document's look-up";
  }
}

// What the register may leave out of a close answer beside the number and
// the sign takes its default; a member the receipt does not use cannot
// make it fail.
TEST_F(Receipt, CloseAnswerWithOnlyTheDocumentsIdentity) {
  emulator().inject({{"export", "zelvar3_fremu_query"},
                     {"call", 3},
                     {"text", R"({"response":0,"data":{"fd_number":5,"fd_sign":77,"fd_waiting":70000,"sales":7}})"}});
  std::string output;
  ASSERT_TRUE(processCheck(receiptPackage(kSeller, kTea, R"(Cash="100")"), &output)) << lastCode();
  EXPECT_NE(std::string::npos, output.find(R"(ShiftNumber="0" CheckNumber="5" FiscalSign="77" DateTime=")" +
                                           localTimeText64(0) + "\""))
      << output;
}

// The receipt printed, then the host's memory refused its result (the host
// memory gives way until the register has closed the document): the method
// answers false with code 0, the register received the whole receipt and no
// cancel, nothing was written back, and the next receipt prints.
TEST_F(Receipt, PrintedReceiptWhoseResultTheHostRefuses) {
  // The condition looks in the journal: memory is given out until a close request is there and
  // refused from then on. The refusal thus meets the result text and not something needed earlier,
  // for which the receipt would never have been printed.
  memory.refuseWhen = [] { return !emulator().calls("zelvar3_fremu_close_doc").empty(); };
  const std::string package = receiptPackage(kSeller, kTea, R"(Cash="100")");
  // Calls the component directly, without processCheck, because the test needs the raw answer and
  // the parameter itself.
  TextParams params({deviceId, "", package, ""}, 3);
  tVariant answer = emptyValue();
  ASSERT_TRUE(component->CallAsFunc(addin::kProcessCheck, &answer, params.data(), params.count()));
  // Must come before the next calls: the journal still holds the close, so GetLastError could not
  // return its text and the second receipt would fail in the same way.
  memory.refuseWhen = nullptr;
  EXPECT_EQ(VTYPE_BOOL, answer.vt);
  EXPECT_FALSE(answer.bVal);
  EXPECT_NE(VTYPE_PWSTR, params[3].vt) << "nothing written back";
  tVariant code = emptyValue();
  // The error text comes back in parameter 0 and the code as the result of the method.
  TextParams errorParams({""}, 0);
  ASSERT_TRUE(component->CallAsFunc(addin::kGetLastError, &code, errorParams.data(), errorParams.count()));
  EXPECT_EQ(VTYPE_I4, code.vt);
  // Code 0 with an answer of false is the sign of this case: the device reported no fault, so the
  // caller must not take the false for an unprinted receipt and send it again.
  EXPECT_EQ(0, code.lVal);
  EXPECT_EQ("No error", textOf(errorParams[0]));
  const std::vector<DeviceCall> expected = {
      {"fremu_open_doc",
       R"({"client_contact":"+79990001122","client_inn":"7707083893","client_name":"ООО Ромашка","doc_kind":0,)"
       R"("taxcode":1,"user_inn":"500100732259","user_name":"Иванов И.И."})"},
      {"fremu_add_item", kTeaRequest},
      {"fremu_close_doc", R"({"cash":1000000,"credit":0,"otherpay":0,"postpay":0,"prepay":0})"},
  };
  // The list ends with the close, so a cancel or a repeated request after the refusal would fail
  // here.
  EXPECT_EQ(expected, deviceCalls());
  // Sent without clearing the journal, so the counts below cover both receipts: two closes and no
  // cancel.
  EXPECT_TRUE(processCheck(package)) << lastCode();
  EXPECT_EQ(2u, countOf("fremu_close_doc"));
  EXPECT_EQ(0u, countOf("fremu_cancel_doc"));
}

TEST_F(Receipt, WrongDeviceId) {
  const std::string package = receiptPackage(kSeller, kTea, R"(Cash="100")");
  std::string written;
  // One above the real handle gives an id of the right form that belongs to no open device, so the
  // refusal comes from the lookup and not from the shape of the text. The package is a good one,
  // which leaves the id as the only cause.
  EXPECT_FALSE(callWithTexts(addin::kProcessCheck, {"zelvar" + std::to_string(handle + 1), "", package, ""}, &written, 3));
  EXPECT_EQ(3, lastCode());
  EXPECT_EQ("<untouched>", written);
  // The call must not fall back on the device that is open.
  EXPECT_TRUE(deviceCalls().empty());
}

}  // namespace
