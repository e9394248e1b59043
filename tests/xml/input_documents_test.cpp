/*
 * Gives XML texts to the parse functions of the two input documents and compares the fields that
 * come back. A text that cannot be read still yields an object, its fields at their defaults, so
 * the tables mix good and broken texts. The cashier comes from a child of the root, the
 * registration table from the root's own attributes. The table's readable flag tells a rejected
 * text from one with empty values.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/parameter_documents.h"

namespace {

// Parameters counts as a direct child of the root: deeper down, or as the root itself, it gives
// nothing. Of two the first wins, attribute names match by case, and an absent attribute leaves an
// empty string.
TEST(OperationParameters, CashierFromTheFirstParametersChild) {
  const struct {
    const char* text;
    const char* name;
    const char* inn;
  } cases[] = {
      {R"(<X><Parameters CashierName="Иванов" CashierINN="7701"/></X>)", "Иванов", "7701"},
      {R"(<X><Other/><Parameters CashierName="A"/><Parameters CashierName="B"/></X>)", "A", ""},
      {R"(<X><Parameters CASHIERNAME="A" cashierINN="1"/></X>)", "", ""},
      {R"(<X><Inner><Parameters CashierName="A"/></Inner></X>)", "", ""},
      {R"(<Parameters CashierName="A"/>)", "", ""},
      {R"(<X><Parameters CashierName="A &amp; B"/>)", "", ""},  // unclosed root: does not parse
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const xml::OperationParameters p = xml::OperationParameters::parse(c.text);
    EXPECT_EQ(p.cashierName, c.name);
    EXPECT_EQ(p.cashierInn, c.inn);
  }
}

// The child's INN="x" must not replace the root's INN="4".
TEST(RegistrationTable, FieldsOfTheRootWhateverItsName) {
  const xml::RegistrationTable t = xml::RegistrationTable::parse(
      R"(<Any KKTNumber="1" FNSerialNumber="2" CompanyName="3" INN="4" SaleAddress="5" SaleLocation="6")"
      R"( TaxationSystems="0,1" AgentTypes="2" OFDCompany="7" OFDCompanyINN="8" FNSURL="9" SenderEmail="10")"
      R"( AutomaticNumber="11" CashierName="12" CashierINN="13" RegistrationReasonCode="-3"><Parameters INN="x"/></Any>)");
  EXPECT_TRUE(t.readable);
  const std::string fields[] = {t.kktNumber,   t.fnSerialNumber, t.companyName,     t.inn,
                                t.saleAddress, t.saleLocation,   t.ofdCompany,      t.ofdCompanyInn,
                                t.fnsUrl,      t.senderEmail,    t.automaticNumber, t.cashierName,
                                t.cashierInn};
  const std::string expected[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
  // The values 1 to 13 are distinct, so swapped fields show up. A new field needs a place in both
  // arrays and a higher bound.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(fields[i], expected[i]) << i;
  EXPECT_EQ(t.taxationSystems, "0,1");
  EXPECT_EQ(t.agentTypes, "2");
  EXPECT_EQ(t.registrationReasonCode, -3);
}

// In the second case "1", "TRUE", "True" and "2" count as set, giving 0x02 + 0x04 + 0x08 + 0x10 =
// 0x1E. "yes", "on", "0", "false" and an empty value leave a flag off, as does a name in the wrong
// case.
TEST(RegistrationTable, FlagsAndModeBytes) {
  const struct {
    const char* attributes;
    unsigned mode, extended;
  } cases[] = {
      {R"(IsEncrypted="true" IsOnlineOnly="true")", 0x21, 0},
      {R"(IsOffline="1" IsAutomatic="TRUE" BSOSing="True" IsService="2")", 0x1E, 0},
      {R"(IsAutomaticPrinter="true" IsExcisable="1" IsGambling="true" IsLottery="true")", 0, 0x0F},
      {R"(IsOffline="yes" IsEncrypted="0" IsService="false" IsLottery="" IsGambling="on")", 0, 0},
      {R"(isoffline="true")", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const xml::RegistrationTable t = xml::RegistrationTable::parse(std::string("<T ") + c.attributes + "/>");
    EXPECT_EQ(t.modeByte(xml::ModeByte::Mode), c.mode);
    EXPECT_EQ(t.modeByte(xml::ModeByte::Extended), c.extended);
  }
}

// Blanks around the number are allowed and an empty value is 0, but a leftover character or a
// number past 32 bits, such as 2147483648, rejects the whole table.
TEST(RegistrationTable, ReasonCodeIsReadWhole) {
  const struct {
    const char* value;
    bool readable;
    int code;
  } cases[] = {{"4", true, 4},          {" 12 ", true, 12},   {"-7", true, -7},
               {"", true, 0},           {"  ", true, 0},      {"-2147483648", true, INT32_MIN},
               {" 12abc", false, 0},    {"x1", false, 0},     {"4,0", false, 0},
               {"2147483648", false, 0}, {"1e1", false, 0}};
  for (const auto& c : cases) {
    const std::string text =
        std::string(R"(<T CompanyName="Ромашка" RegistrationReasonCode=")") + c.value + R"("/>)";
    const xml::RegistrationTable t = xml::RegistrationTable::parse(text);
    EXPECT_EQ(t.readable, c.readable) << c.value;
    EXPECT_EQ(t.registrationReasonCode, c.code) << c.value;
    // An unreadable table keeps nothing of the text.
    EXPECT_EQ(t.companyName, c.readable ? "Ромашка" : "") << c.value;
  }
  EXPECT_EQ(xml::RegistrationTable::parse("<T/>").registrationReasonCode, 0);
}

TEST(RegistrationTable, UnreadableTextsKeepTheDefaults) {
  // The last text is given its length, 18 characters, the NUL and 4 more: as a plain C string it
  // would end at the NUL and leave one valid root.
  for (const std::string& text : std::vector<std::string>{"", "<T", "just text", "<!-- only a comment -->", "<a></b>",
                                 R"(<a KKTNumber="1"/><b/>)", R"(<a KKTNumber="1"/><a/>)",
                                 std::string("<a KKTNumber=\"1\"/>\0<b/>", 23)}) {
    SCOPED_TRACE(text);
    const xml::RegistrationTable t = xml::RegistrationTable::parse(text);
    EXPECT_FALSE(t.readable);
    EXPECT_EQ(t.kktNumber, "");
    EXPECT_EQ(t.modeByte(xml::ModeByte::Mode), 0u);
  }
}

}  // namespace
