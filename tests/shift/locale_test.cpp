// A day with reals under a locale whose decimal mark is a comma, set by the
// process as a host may set it: every number the driver writes and reads is
// the same as under "C".
#include <clocale>
#include <regex>
#include <string>
#include <vector>

#include "till_fixture.h"

namespace {

// A receipt of fractional quantities: 1.5 x 66.66 = 99.99 and 0.25 x 0.40 =
// 0.10, paid 100.09 in cash.
const char kReceipt[] =
    R"(<CheckPackage><Parameters CashierName="Кассир" OperationType="1" TaxationSystem="0"/><Positions>)"
    R"(<FiscalString Name="Сыр" Quantity="1.5" PriceWithDiscount="66.66" AmountWithDiscount="99.99" VATRate="20"/>)"
    R"(<FiscalString Name="Пакет" Quantity="0.25" PriceWithDiscount="0.40" VATRate="20"/>)"
    R"(</Positions><Payments Cash="100.09"/></CheckPackage>)";

struct Day {
  std::vector<std::string> requests;   // every request text the register received, in order
  std::vector<std::string> documents;  // the settlement report's and CloseShift's
  std::vector<std::string> log;        // the driver's log messages
};

// The C run-time locale of every category, kept and put back.
class ProcessLocale {
 public:
  ProcessLocale() : before_(std::setlocale(LC_ALL, nullptr)) {}
  ~ProcessLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  static std::string current() { return std::setlocale(LC_ALL, nullptr); }

 private:
  std::string before_;
};

// A locale of the C run-time that writes decimal commas: glibc's from the
// set-up's localedef, the Windows run-time's (Wine's) by its own names.
bool setCommaLocale() {
  for (const char* name : {"ru_RU.UTF-8", "Russian_Russia.1251", "Russian", "ru-RU"})
    if (std::setlocale(LC_ALL, name)) return std::localeconv()->decimal_point == std::string(",");
  return false;
}

class Locale : public Till {
 protected:
  Day runDay() {
    resetDevice();
    Day day;
    std::string document;
    EXPECT_TRUE(callWithDocument("OpenShift", R"(<In><Parameters CashierName="Кассир"/></In>)", document))
        << code();
    std::vector<tVariant> receipt{text(id), emptyValue(), text(kReceipt), emptyValue()};
    EXPECT_TRUE(call("ProcessCheck", receipt)) << code();
    EXPECT_TRUE(callWithDocument("ReportCurrentStatusOfSettlements", "", document)) << code();
    day.documents.push_back(document);
    EXPECT_TRUE(callWithDocument("CloseShift", R"(<In><Parameters CashierName="Кассир"/></In>)", document))
        << code();
    day.documents.push_back(document);
    for (const json& entry : emulator().journal())
      day.requests.push_back(entry["export"].get<std::string>() + " " +
                             (entry["request"].is_string() ? entry["request"].get<std::string>() : ""));
    // The time a call took and the connection's handle the library gave are
    // no numbers the driver reads or writes.
    static const std::regex took(", \\d+ ms$"), id("zelvar\\d+\\b"), handle("^zelvar3_open \\d+ ");
    for (const LogRecord& record : log->records()) {
      std::string message = std::regex_replace(record.message, took, ", (time) ms");
      message = std::regex_replace(std::regex_replace(message, id, "zelvar(handle)"), handle, "zelvar3_open (handle) ");
      day.log.push_back(record.context + " " + message);
    }
    return day;
  }
};

TEST_F(Locale, CommaLocaleChangesNoNumber) {
  const ProcessLocale keep;
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const Day c = runDay();

  ASSERT_TRUE(setCommaLocale()) << "no C run-time locale with a decimal comma: the set-up makes ru_RU.UTF-8";
  const std::string comma = ProcessLocale::current();
  // The host's SetLocale selects the language and leaves the process locale.
  component->SetLocale(wide("ru_RU").c_str());
  EXPECT_EQ(ProcessLocale::current(), comma);
  component->SetLocale(wide("en_US").c_str());
  EXPECT_EQ(ProcessLocale::current(), comma);
  const Day ru = runDay();
  EXPECT_EQ(ProcessLocale::current(), comma);

  EXPECT_EQ(ru.requests, c.requests);
  EXPECT_EQ(ru.documents, c.documents);
  EXPECT_EQ(ru.log, c.log);
  // The reals keep their point and their "%.17g" digits.
  ASSERT_EQ(c.documents.size(), 2u);
  EXPECT_NE(ru.documents[0].find(R"(CashBalance="100.09")"), std::string::npos) << ru.documents[0];
  EXPECT_NE(ru.documents[1].find(R"(CashBalance="100.09")"), std::string::npos) << ru.documents[1];
  EXPECT_NE(ru.documents[1].find(R"(<CountersOperationType1><Parameters CheckCount="1" TotalChecksAmount="100.09")"),
            std::string::npos)
      << ru.documents[1];
  // The positions as the register received them: quantities in thousandths.
  std::vector<std::string> items;
  for (const std::string& r : ru.requests)
    if (r.rfind("zelvar3_fremu_add_item ", 0) == 0) items.push_back(r);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(items[0].find(R"("price":666600,"quant":15000)"), std::string::npos) << items[0];
  EXPECT_NE(items[1].find(R"("price":4000,"quant":2500)"), std::string::npos) << items[1];
  EXPECT_FALSE(c.log.empty());
}

// Reals with many digits: 99.99 prints as 99.989999999999995, under either locale.
TEST_F(Locale, RealsWithAllSeventeenDigits) {
  const ProcessLocale keep;
  ASSERT_TRUE(setCommaLocale());
  resetDevice();
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  makeDocument(0, 999900);  // a sale of 99.99 from another till
  ASSERT_TRUE(callWithDocument("CloseShift", "", document)) << code();
  EXPECT_NE(document.find(R"(CashBalance="99.989999999999995")"), std::string::npos) << document;
  EXPECT_NE(document.find(R"(TotalChecksAmount="99.989999999999995")"), std::string::npos) << document;
}

}  // namespace
