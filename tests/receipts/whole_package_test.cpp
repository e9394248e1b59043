// Packages are taken whole or not at all: a number that is not entirely a
// number, a barcode that is not UTF-8, a second Parameters, Positions or
// Payments, a text that is not one XML document. Refused packages reach no
// device call.
#include <gtest/gtest.h>

#include <string>

#include "device_fixture.h"

namespace {

const std::string kCashier = R"(<Parameters CashierName="К" OperationType="1" TaxationSystem="0"/>)";

std::string fiscalString(const std::string& attributes) {
  return R"(<FiscalString Name="Т" VATRate="20" )" + attributes + "/>";
}

// The position request of price `price` and quantity `quant` (the device's
// ten-thousandths), with the discount and department given.
std::string itemRequest(long long price, long long quant, long long discount = 0, int department = 0,
                        int paymentMethod = 0) {
  return R"({"dept_id":)" + std::to_string(department) +
         R"(,"gtin":"","intcode":"123","item_attr":0,"item_disc_abs":)" + std::to_string(discount) +
         R"(,"mark_serial":"","mark_type":"","name":"Т","payment_method":)" + std::to_string(paymentMethod) +
         R"(,"price":)" + std::to_string(price) + R"(,"quant":)" + std::to_string(quant) +
         R"(,"tax_id":3,"tax_value":0})";
}

class WholePackage : public ComponentOnRegister {
 protected:
  // A refused package: false, code 9, and not one device call.
  void expectRefused(bool answered, const std::string& what) {
    EXPECT_FALSE(answered) << what;
    EXPECT_EQ(9, lastCode()) << what;
    EXPECT_TRUE(deviceCalls().empty()) << what << ": " << emulator().journal().dump();
  }
};

// Number texts in the receipt's attributes: each is taken whole (blanks
// around it allowed, a blank attribute counts as absent) or refused.
TEST_F(WholePackage, NumberTextsInReceiptAttributes) {
  const struct {
    const char* what;
    std::string parameters;
    std::string position;  // attributes of the one FiscalString
    std::string payments;
    std::string item;      // the request sent; empty: refused with 9
  } cases[] = {
      {"plain", kCashier, R"(Quantity="1.5" PriceWithDiscount="10")", R"(Cash="15")", itemRequest(100000, 15000)},
      {"blanks around numbers", kCashier, R"(Quantity=" 1.5	" PriceWithDiscount="
10 " Department=" 3 " PaymentMethod=" +4")", R"(Cash=" 15 ")", itemRequest(100000, 15000, 0, 3, 4)},
      {"an exponent and a plus", kCashier, R"(Quantity="+15e-1" PriceWithDiscount="1.0E1")", R"(Cash="15")",
       itemRequest(100000, 15000)},
      // blank AmountWithDiscount: the amount is price x quantity (20.00), so
      // the price before the discount 0.50 is 10.25
      {"a blank amount counts as absent", kCashier,
       R"(Quantity="2" PriceWithDiscount="10" DiscountAmount="0.5" AmountWithDiscount="")", R"(Cash="20")",
       itemRequest(102500, 20000, 5000)},
      {"blank department and payment method", kCashier,
       R"(Quantity="1" PriceWithDiscount="10" Department="" PaymentMethod="  ")", R"(Cash="10" Barter="")",
       itemRequest(100000, 10000)},
      {"a decimal comma in the quantity", kCashier, R"(Quantity="1,5" PriceWithDiscount="10")", R"(Cash="15")", ""},
      {"a decimal comma in the price", kCashier, R"(Quantity="1" PriceWithDiscount="12,50")", R"(Cash="15")", ""},
      {"a grouped amount", kCashier, R"(Quantity="1" PriceWithDiscount="1500" AmountWithDiscount="1 500.00")",
       R"(Cash="1500")", ""},
      {"a department with a letter", kCashier, R"(Quantity="1" PriceWithDiscount="10" Department="3a")",
       R"(Cash="10")", ""},
      {"a word for a quantity", kCashier, R"(Quantity="abc" PriceWithDiscount="10")", R"(Cash="10")", ""},
      {"a misspelt infinity", kCashier, R"(Quantity="1" PriceWithDiscount="infinit")", R"(Cash="10")", ""},
      {"infinity", kCashier, R"(Quantity="1" PriceWithDiscount="10" VATAmount="inf")", R"(Cash="10")", ""},
      {"hexadecimal", kCashier, R"(Quantity="0x1" PriceWithDiscount="10")", R"(Cash="10")", ""},
      {"a payment method beyond 32 bits", kCashier,
       R"(Quantity="1" PriceWithDiscount="10" PaymentMethod="4294967300")", R"(Cash="10")", ""},
      {"a fractional calculation subject", kCashier,
       R"(Quantity="1" PriceWithDiscount="10" CalculationSubject="1.5")", R"(Cash="10")", ""},
      {"a decimal comma in a payment", kCashier, R"(Quantity="1" PriceWithDiscount="10")", R"(Cash="10,00")", ""},
      {"an operation type with a letter", R"(<Parameters OperationType="1a" TaxationSystem="0"/>)",
       R"(Quantity="1" PriceWithDiscount="10")", R"(Cash="10")", ""},
      {"a taxation system beyond 32 bits", R"(<Parameters OperationType="1" TaxationSystem="-2147483649"/>)",
       R"(Quantity="1" PriceWithDiscount="10")", R"(Cash="10")", ""},
      {"an agent type with a comma",
       R"(<Parameters OperationType="1" TaxationSystem="0"><AgentData AgentType="1,0" AgentPhone="+7"/></Parameters>)",
       R"(Quantity="1" PriceWithDiscount="10")", R"(Cash="10")", ""},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    const bool answered = processCheck(receiptPackage(c.parameters, fiscalString(c.position), c.payments));
    if (c.item.empty()) {
      expectRefused(answered, c.what);
      continue;
    }
    EXPECT_TRUE(answered) << c.what << ": code " << lastCode();
    EXPECT_EQ(std::vector<std::string>{c.item}, requestsOf("fremu_add_item")) << c.what;
  }
}

TEST_F(WholePackage, NumberTextsInCorrectionAttributes) {
  const std::string position = fiscalString(R"(Quantity="1" PriceWithDiscount="10")");
  const struct {
    const char* what;
    std::string correction;  // attributes of CorrectionData
    std::string position;
    bool sent;
  } cases[] = {
      {"a type", R"(Type=" 0 ")", position, true},
      {"a blank type keeps 1", R"(Type="")", position, true},
      {"a type with a decimal comma", R"(Type="0,0")", position, false},
      {"a quantity with a decimal comma", R"(Type="0")", fiscalString(R"(Quantity="0,5" PriceWithDiscount="10")"),
       false},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    const bool answered = processCorrectionCheck(receiptPackage(
        R"(<Parameters OperationType="1" TaxationSystem="0"><CorrectionData )" + c.correction + "/></Parameters>",
        c.position, R"(Cash="10")"));
    if (!c.sent) {
      expectRefused(answered, c.what);
      continue;
    }
    EXPECT_TRUE(answered) << c.what << ": code " << lastCode();
    EXPECT_EQ(1u, countOf("fremu_add_item")) << c.what;
  }
}

// ValueBase64 in both packages: the decoded bytes go to the register as they
// are when they are UTF-8; other bytes, or a text that does not decode,
// would print another code.
TEST_F(WholePackage, ValueBase64Payloads) {
  const struct {
    const char* what;
    const char* base64;
    const char* text;  // what the register prints; null: refused with 9
  } cases[] = {
      {"ASCII", "QUJDLTE=", "ABC-1"},
      {"Cyrillic", "0J/RgNC40LLQtdGC", "Привет"},
      {"four-byte UTF-8", "8J+YgA==", "\xF0\x9F\x98\x80"},
      {"Latin-1 byte", "/w==", nullptr},
      {"a lone continuation byte", "gA==", nullptr},
      {"a cut sequence", "QdA=", nullptr},
      {"an overlong slash", "wK8=", nullptr},
      {"an encoded surrogate", "7aCA", nullptr},
      {"beyond U+10FFFF", "9JCAgA==", nullptr},
      {"Windows-1251 text", "z/Do4uXy", nullptr},
      {"not base64", "not base64!", nullptr},
      {"base64 without its padding", "QUJDLTE", nullptr},
      // Blanks and line breaks inside are skipped, as a host that wraps its
      // base64 sends it; a text that encodes nothing is no code.
      {"blanks and a line break inside", "QUJD\n LTE=", "ABC-1"},
      {"empty", "", nullptr},
      {"blanks only", "  \n ", nullptr},
  };
  for (const auto& c : cases) {
    const std::string barcode = std::string(R"(<Barcode Type="QR" ValueBase64=")") + c.base64 + R"("/>)";
    const std::string expected = c.text ? std::string(R"({"text":")") + c.text + R"(","text_type":5})" : "";

    emulator().clearJournal();
    const bool receipt = processCheck(receiptPackage(
        kCashier, barcode + fiscalString(R"(Quantity="1" PriceWithDiscount="10")"), R"(Cash="10")"));
    if (c.text) {
      EXPECT_TRUE(receipt) << c.what << ": code " << lastCode();
      EXPECT_EQ(std::vector<std::string>{expected}, requestsOf("fremu_add_text")) << c.what;
    } else {
      expectRefused(receipt, std::string("receipt: ") + c.what);
    }

    emulator().clearJournal();
    const bool document = printTextDocument("<D><Positions>" + barcode + R"(<TextString Text="x"/></Positions></D>)");
    if (c.text) {
      EXPECT_TRUE(document) << c.what << ": code " << lastCode();
      EXPECT_EQ((std::vector<std::string>{expected, R"({"text":"x","text_type":1})"}), requestsOf("fremu_print"))
          << c.what;
    } else {
      expectRefused(document, std::string("text document: ") + c.what);
    }
  }
}

// The reader would take the first element and drop the other: half the
// goods, or the payments of another receipt.
TEST_F(WholePackage, OneOfEachElement) {
  const std::string tea = fiscalString(R"(Quantity="1" PriceWithDiscount="10")");
  const std::string one = "<Positions>" + tea + "</Positions>";
  const std::string pay = R"(<Payments Cash="10"/>)";
  const std::string correction =
      R"(<Parameters OperationType="1" TaxationSystem="0"><CorrectionData Type="0"/></Parameters>)";
  const struct {
    const char* what;
    std::string body;  // children of the root
  } cases[] = {
      {"a second Positions", kCashier + one + one + pay},
      {"a second Payments", kCashier + one + pay + R"(<Payments Cash="5"/>)"},
      {"a second Parameters", kCashier + R"(<Parameters OperationType="2" TaxationSystem="0"/>)" + one + pay},
      {"a second Positions after the payments", kCashier + one + pay + "<Positions/>"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    expectRefused(processCheck("<CheckPackage>" + c.body + "</CheckPackage>"), std::string("receipt: ") + c.what);
    std::string body = c.body;
    body.replace(0, kCashier.size(), correction);
    emulator().clearJournal();
    expectRefused(processCorrectionCheck("<CheckPackage>" + body + "</CheckPackage>"),
                  std::string("correction: ") + c.what);
  }
  // The same elements once each, and two positions in one list, are sent.
  emulator().clearJournal();
  ASSERT_TRUE(processCheck("<CheckPackage>" + kCashier + "<Positions>" + tea + tea + "</Positions>" +
                           R"(<Payments Cash="20"/></CheckPackage>)"))
      << lastCode();
  EXPECT_EQ(2u, countOf("fremu_add_item"));
}

// A package that is not one XML document is refused by all three methods.
TEST_F(WholePackage, TextsThatAreNotOneDocument) {
  const std::string lines = R"(<Positions><TextString Text="1"/></Positions>)";
  const std::string receipt = "<CheckPackage>" + kCashier + lines + R"(<Payments Cash="0"/></CheckPackage>)";
  const std::string document = "<D>" + lines + "</D>";
  std::string deep;
  for (int i = 0; i < 150; ++i) deep += "<x>";
  for (int i = 0; i < 150; ++i) deep += "</x>";
  const struct {
    const char* what;
    std::string receipt;
    std::string document;
  } cases[] = {
      {"empty", "", ""},
      {"not XML", "not xml", "not xml"},
      {"truncated", receipt.substr(0, receipt.size() - 5), document.substr(0, document.size() - 3)},
      {"a NUL inside", receipt + std::string(1, '\0') + "<x/>", document + std::string(1, '\0') + "<x/>"},
      {"a NUL inside the root", std::string("<CheckPackage>\0", 15) + receipt.substr(14),
       std::string("<D>\0", 4) + document.substr(3)},
      {"nesting past the parser's limit",
       "<CheckPackage>" + kCashier + "<Positions>" + deep + "</Positions></CheckPackage>",
       "<D><Positions><TextString Text=\"1\"/>" + deep + "</Positions></D>"},
      {"two roots", receipt + "<CheckPackage/>", document + "<D/>"},
      {"a comment only", "<!-- receipt -->", "<!-- document -->"},
  };
  for (const auto& c : cases) {
    emulator().clearJournal();
    expectRefused(processCheck(c.receipt), std::string("receipt: ") + c.what);
    emulator().clearJournal();
    expectRefused(printTextDocument(c.document), std::string("text document: ") + c.what);
  }
}

// The deepest document each reader takes: 98 levels of elements, the root
// being the first, print; 99 are refused before any device call.
TEST_F(WholePackage, NestingUpToTheGuidesLimit) {
  const auto chain = [](int levels) {  // below a root: levels - 1 more
    std::string open, close;
    for (int i = 1; i < levels; ++i) open += "<x>", close += "</x>";
    return open + close;
  };
  const std::string tea = fiscalString(R"(Quantity="1" PriceWithDiscount="10")");
  for (int levels : {98, 99}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    const std::string receipt =
        "<CheckPackage>" + kCashier + "<Positions>" + tea + R"(</Positions><Payments Cash="10"/>)" + chain(levels) +
        "</CheckPackage>";
    const std::string document = R"(<D><Positions><TextString Text="1"/></Positions>)" + chain(levels) + "</D>";
    emulator().clearJournal();
    if (levels == 98) {
      std::string output;
      EXPECT_TRUE(processCheck(receipt, &output)) << lastCode();
      EXPECT_TRUE(printTextDocument(document)) << lastCode();
    } else {
      expectRefused(processCheck(receipt), "receipt");
      emulator().clearJournal();
      expectRefused(printTextDocument(document), "text document");
    }
  }
}

}  // namespace
