// A record names where it was written: a record under an operation's context
// carries a line of the file that holds the operation, also when a helper of
// another file writes it for the operation (the receipt's lines, written
// while the document is sent).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/device_till.h"
#include "support/log_capture.h"

namespace {

constexpr const char* kCashier = "<InputParameters><Parameters CashierName=\"Кассир\"/></InputParameters>";
constexpr const char* kReceipt =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\"/><Positions>"
    "<TextString Text=\"Спасибо\"/>"
    "<FiscalString Name=\"Чай\" Quantity=\"1\" PriceWithDiscount=\"10\" AmountWithDiscount=\"10\" "
    "DiscountAmount=\"0\" Department=\"1\" VATRate=\"20\" VATAmount=\"1.67\" PaymentMethod=\"4\" "
    "CalculationSubject=\"1\"/></Positions><Payments Cash=\"10\"/></CheckPackage>";

// The lines of a source file, numbered from 1 (element 0 is empty).
std::vector<std::string> sourceLines(const std::string& relative) {
  std::ifstream in(std::string(ZELVAR_SOURCE_DIR) + "/" + relative);
  std::vector<std::string> lines(1);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the function whose definition starts with `head`, up to the
// first line that closes a definition ("}" in column 0).
std::pair<int, int> functionLines(const std::vector<std::string>& lines, const std::string& head) {
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find(head) != 0) continue;
    for (size_t end = i; end < lines.size(); ++end)
      if (lines[end].rfind("}", 0) == 0) return {static_cast<int>(i), static_cast<int>(end)};
  }
  return {0, -1};
}

// A till on the emulator with its device open and a shift open.
class LogWhere : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EmulatorControl::instance().available()) << "ZELVAR3_EMULATOR names no emulator library";
    writeEmulatorLibraryConfig();
    resetEmulator({{"serial", kTillSerial}});
    till.emplace();
    ASSERT_TRUE(bindToEmulator(*till));
    bound = true;
    id = till->open();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(till->callTexts(addin::kOpenShift, {id, kCashier, ""}, nullptr, 2));
  }
  void TearDown() override {
    if (bound) till->component->Done();
  }

  LogCapture start;  // the test log is set up before the component would set up its own
  std::optional<HostedComponent> till;
  bool bound = false;
  std::string id;
};

TEST_F(LogWhere, ReceiptRecordsNameLinesOfTheReceiptOperation) {

  LogCapture log;
  ASSERT_TRUE(till->callTexts(addin::kProcessCheck, {id, "", kReceipt, ""}, nullptr, 3));
  const std::vector<std::string> file = sourceLines("src/driver/receipts.cpp");
  const auto [first, last] = functionLines(file, "Result<std::string> processCheck(");
  ASSERT_LT(first, last) << "driver::processCheck is not in src/driver/receipts.cpp";
  std::vector<std::string> messages;
  for (const LogRecord& r : log.records()) {
    if (r.context != "AddInZelvar::processCheck") continue;
    messages.push_back(r.message);
    EXPECT_GE(r.line, first) << r.message;
    EXPECT_LE(r.line, last) << r.message;
  }
  // The package, then each line's label and request, written by the helper
  // that sends the document.
  ASSERT_EQ(5u, messages.size());
  EXPECT_EQ("text item", messages[1]);
  EXPECT_EQ("position item", messages[3]);
}

// A method whose row names a logged package: the call's record of that
// argument names the row's context, and the record under that context holds
// the package as the host gave it, as replay reads it back.
TEST_F(LogWhere, ALoggedPackageIsUnderTheContextItsRowNames) {

  const std::string document = "<Document><Positions><TextString Text=\"Спасибо\"/></Positions></Document>";
  const struct {
    addin::MethodId method;
    std::vector<std::string> params;
    int out;
  } cases[] = {
      {addin::kProcessCheck, {id, "", kReceipt, ""}, 3},
      {addin::kPrintTextDocument, {id, document}, -1},
  };
  int logged = 0;
  for (const auto& c : cases) {
    const addin::LoggedPackage& package = addin::methodTable[c.method].package;
    ASSERT_NE(nullptr, package.context) << addin::methodTable[c.method].english;
    LogCapture log;
    ASSERT_TRUE(till->callTexts(c.method, c.params, nullptr, c.out)) << addin::methodTable[c.method].english;
    const std::vector<std::string> calls = log.messages("AddInZelvar::CallAsFunc");
    const std::string argument = "argument " + std::to_string(package.param) + " logged " + package.context;
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), argument)) << argument;
    const std::vector<std::string> under = log.messages(package.context);
    ASSERT_FALSE(under.empty()) << package.context;
    EXPECT_EQ(c.params[static_cast<std::size_t>(package.param)], under.front()) << package.context;
    ++logged;
  }
  // Every row that names a package is among the cases.
  int named = 0;
  for (const addin::MethodRow& row : addin::methodTable) named += row.package.context != nullptr;
  EXPECT_EQ(named, logged);
}

}  // namespace
