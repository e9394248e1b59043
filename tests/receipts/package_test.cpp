/*
 * Checks the readers that turn package XML into values: CheckPackage for receipts, DocumentPackage
 * and the streaming readDocumentItems for text documents, and the small vocabularies and Base64
 * decoding under them. The tests feed short XML texts and compare fields, kinds and order. The two
 * sides differ on purpose in how they match names, and the tables fix that difference. The
 * PackageText tests then pass the same text through both sides, or across the cuts of the stream,
 * and expect the same characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/local_time_text.h"
#include "xml/check_package.h"
#include "xml/document_package.h"
#include "xml/package_reading.h"
#include "xml/value_forms.h"

namespace {

// Nearly every attribute has a value of its own, so two swapped fields would show. AgentData
// stands at both levels, with "+71" for the package and "+75" for the position, to catch one being
// read as the other. Department carries blanks around its number, and the second VendorData is
// empty.
const char* const kFullPackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<CheckPackage>
  <Parameters CashierName="Иванов И.И." CashierInn="500100732259" OperationType="2" TaxationSystem="3"
      CustomerInfo="ООО &quot;Ромашка&quot;" CustomerINN="7707083893" CustomerEmail="a@b.ru" CustomerPhone="+79990001122"
      SenderEmail="shop@b.ru" SaleAddress="Москва" SaleLocation="Зал 1" AgentType="2" AdditionalAttribute=" доп ">
    <CorrectionData Type="0" Description="ошибка" Date="2019-12-07T10:15:00" Number="12"/>
    <AgentData Code="c" UUID="u" AgentType="9" AgentOperation="op" AgentPhone="+71" PaymentProcessorPhone="+72"
        AcquirerOperatorPhone="+73" AcquirerOperatorName="Оператор" AcquirerOperatorAddress="адрес" AcquirerOperatorINN="7700"/>
    <VendorData Code="vc" UUID="vu" VendorPhone="+74" VendorName="Поставщик" VendorINN="7800"/>
    <UserAttribute Name="n" Value="v"/>
  </Parameters>
  <Positions>
    <FiscalString Name="Чай" Quantity="1.5" PriceWithDiscount="99.9" AmountWithDiscount="149.85" DiscountAmount="0.01"
        Department=" 3 " VATRate="10/110" VATAmount="13.62" PaymentMethod="4" CalculationSubject="1" CalculationAgent="5"
        MeasurementUnit="кг" CountryOfOrigin="643" CustomDeclaration="10702070" AdditionalAttribute="a" ExciseAmount="1.25">
      <AgentData AgentPhone="+75"/>
      <VendorData/>
      <GoodCodeData StampType="444D" Stamp="s" GTIN="04600000000008" SerialNumber="sn" MarkingCode="mc"/>
    </FiscalString>
    <TextString Text="  Спасибо  "/>
    <Barcode Type="EAN13" Value="4600000000008"/>
  </Positions>
  <Payments Cash="100" ElectronicPayment="49.85" PrePayment="1" PostPayment="2" Barter="3"/>
</CheckPackage>)";

TEST(CheckPackage, ReadsEveryField) {
  const xml::CheckPackage p(kFullPackage);
  EXPECT_EQ("Иванов И.И.", p.cashierName);
  EXPECT_EQ("500100732259", p.cashierInn);
  EXPECT_EQ(2, p.operationType);
  EXPECT_EQ(3, p.taxationSystem);
  EXPECT_EQ(2, p.agentType);
  EXPECT_EQ("ООО \"Ромашка\"", p.customerInfo);
  EXPECT_EQ("7707083893", p.customerInn);
  EXPECT_EQ("a@b.ru", p.customerEmail);
  EXPECT_EQ("+79990001122", p.customerPhone);
  EXPECT_EQ("shop@b.ru", p.senderEmail);
  EXPECT_EQ("Москва", p.saleAddress);
  EXPECT_EQ("Зал 1", p.saleLocation);
  EXPECT_EQ(" доп ", p.additionalAttribute);
  // 0 proves that the attribute was read, as the default type is 1.
  EXPECT_EQ(0, p.correction.type);
  EXPECT_EQ("ошибка", p.correction.description);
  EXPECT_EQ(localSeconds(2019, 12, 7, 10, 15, 0), p.correction.date);
  EXPECT_EQ("12", p.correction.number);
  EXPECT_TRUE(p.agent.present);
  EXPECT_EQ("c", p.agent.code);
  EXPECT_EQ("u", p.agent.uuid);
  EXPECT_EQ(9, p.agent.agentType);
  EXPECT_EQ("op", p.agent.agentOperation);
  EXPECT_EQ("+71", p.agent.agentPhone);
  EXPECT_EQ("+72", p.agent.paymentProcessorPhone);
  EXPECT_EQ("+73", p.agent.acquirerOperatorPhone);
  EXPECT_EQ("Оператор", p.agent.acquirerOperatorName);
  EXPECT_EQ("адрес", p.agent.acquirerOperatorAddress);
  EXPECT_EQ("7700", p.agent.acquirerOperatorInn);
  EXPECT_TRUE(p.vendor.present);
  EXPECT_EQ("vc", p.vendor.code);
  EXPECT_EQ("vu", p.vendor.uuid);
  EXPECT_EQ("+74", p.vendor.vendorPhone);
  EXPECT_EQ("Поставщик", p.vendor.vendorName);
  EXPECT_EQ("7800", p.vendor.vendorInn);
  EXPECT_EQ("n", p.userAttribute.name);
  EXPECT_EQ("v", p.userAttribute.value);
  // The sums are compared exactly: each must be the very double that the literal gives, with no
  // rounding in between.
  EXPECT_EQ(100.0, p.cash);
  EXPECT_EQ(49.85, p.electronicPayment);
  EXPECT_EQ(1.0, p.prePayment);
  EXPECT_EQ(2.0, p.postPayment);
  EXPECT_EQ(3.0, p.barter);

  ASSERT_EQ(3u, p.positions.size());
  const xml::CheckItem& f = p.positions[0];
  EXPECT_EQ(xml::kFiscalString, f.kind);
  EXPECT_TRUE(f.knownElement);
  EXPECT_EQ("Чай", f.name);
  EXPECT_EQ(1.5, f.quantity);
  EXPECT_EQ(99.9, f.priceWithDiscount);
  EXPECT_EQ(149.85, f.amountWithDiscount);
  EXPECT_TRUE(f.hasAmountWithDiscount);
  EXPECT_EQ(0.01, f.discountAmount);
  EXPECT_EQ(3, f.department);
  EXPECT_EQ("10/110", f.vatRate);
  EXPECT_EQ(13.62, f.vatAmount);
  EXPECT_EQ(4, f.paymentMethod);
  EXPECT_EQ(1, f.calculationSubject);
  EXPECT_EQ(5, f.calculationAgent);
  EXPECT_TRUE(f.agent.present);
  EXPECT_EQ("+75", f.agent.agentPhone);
  EXPECT_FALSE(f.vendor.present);  // an element without attributes does not count
  EXPECT_EQ("кг", f.measurementUnit);
  EXPECT_EQ("643", f.countryOfOrigin);
  EXPECT_EQ("10702070", f.customsDeclaration);
  EXPECT_EQ("a", f.additionalAttribute);
  EXPECT_EQ(1.25, f.exciseAmount);
  EXPECT_EQ("444D", f.goodsCode.stampType);
  EXPECT_EQ("s", f.goodsCode.stamp);
  EXPECT_EQ("04600000000008", f.goodsCode.gtin);
  EXPECT_EQ("sn", f.goodsCode.serialNumber);
  EXPECT_EQ("mc", f.goodsCode.markingCode);
  EXPECT_EQ(xml::kTextString, p.positions[1].kind);
  EXPECT_EQ("  Спасибо  ", p.positions[1].text);
  // For a Barcode the kind comes from its Type attribute, not from the element name.
  EXPECT_EQ(xml::kEan13, p.positions[2].kind);
  EXPECT_EQ("4600000000008", p.positions[2].barcodeValue);
}

TEST(CheckPackage, MissingPartsKeepDefaults) {
  // The last text has a FiscalString that is not closed. Its name had already appeared, yet no
  // position may remain from a text that is not well formed.
  for (const char* text : {"", "not xml", "<R/>", "<R><Parameters/><Positions/><Payments/></R>",
                           "<R><Positions><FiscalString Name=\"x\"></Positions></R>"}) {
    const xml::CheckPackage p(text);
    EXPECT_EQ(0, p.operationType) << text;
    EXPECT_EQ(0, p.taxationSystem) << text;
    EXPECT_EQ("", p.cashierName) << text;
    EXPECT_EQ(1, p.correction.type) << text;
    EXPECT_EQ(0, p.correction.date) << text;
    EXPECT_FALSE(p.agent.present) << text;
    EXPECT_TRUE(p.positions.empty()) << text;
    EXPECT_EQ(0.0, p.cash + p.electronicPayment + p.prePayment + p.postPayment + p.barter) << text;
  }
}

TEST(CheckPackage, CashierTaxNumberTakesEitherSpelling) {
  EXPECT_EQ("1", xml::CheckPackage(R"(<R><Parameters CashierInn="1"/></R>)").cashierInn);
  EXPECT_EQ("2", xml::CheckPackage(R"(<R><Parameters CashierINN="2"/></R>)").cashierInn);
  // CashierInn wins wherever it stands among the attributes, and the next case shows that its
  // presence decides, not its content: an empty CashierInn still hides a filled CashierINN.
  EXPECT_EQ("1", xml::CheckPackage(R"(<R><Parameters CashierINN="2" CashierInn="1"/></R>)").cashierInn);
  EXPECT_EQ("", xml::CheckPackage(R"(<R><Parameters CashierInn="" CashierINN="2"/></R>)").cashierInn);
}

// Only a date with time and seconds is read; "2019-12-07T10:15" and "2019-12-07" both leave 0. A
// rejected date does not disturb the type, which is 1 unless given.
TEST(CheckPackage, CorrectionTypeAndDate) {
  const struct {
    const char* element;
    std::int32_t type;
    std::int64_t date;
  } cases[] = {
      {"", 1, 0},
      {"<CorrectionData Number=\"5\"/>", 1, 0},
      {"<CorrectionData Type=\"0\" Date=\"2019-12-07T10:15\"/>", 0, 0},
      {"<CorrectionData Type=\"1\" Date=\"2019-12-07\"/>", 1, 0},
      {"<CorrectionData Date=\"2019-12-07T10:15:00\"/>", 1, localSeconds(2019, 12, 7, 10, 15, 0)},
  };
  for (const auto& c : cases) {
    const xml::CheckPackage p(std::string("<R><Parameters>") + c.element + "</Parameters></R>");
    EXPECT_EQ(c.type, p.correction.type) << c.element;
    EXPECT_EQ(c.date, p.correction.date) << c.element;
  }
}

TEST(CheckPackage, PositionKindsByElementName) {
  // Every child of Positions becomes a position here, including unknown ones, so ten elements give
  // ten entries. The last Barcode has both forms of value, and Value wins: "Qg==" would decode to
  // "B", but "A-1" is expected.
  const xml::CheckPackage p(R"(<R><Positions>
      <FiscalString Name="a"/>
      <TextString/>
      <Barcode Type="QR" Value="q"/>
      <Barcode Type="ean13" Value="4600000000008"/>
      <Barcode Value="1"/>
      <Discount Name="d" Quantity="1"/>
      <fiscalstring Name="e"/>
      <Barcode Type="EAN8" ValueBase64="NDYwMDAwMDA="/>
      <Barcode Type="CODE39" ValueBase64="not base64!"/>
      <Barcode Type="CODE39" Value="A-1" ValueBase64="Qg=="/>
    </Positions></R>)");
  const struct {
    std::int32_t kind;
    bool known;
    const char* name;
    const char* text;
    const char* value;
  } expected[] = {
      {0, true, "a", "", ""},
      {1, true, "", "", ""},
      {5, true, "", "", "q"},
      {1, true, "", "", "4600000000008"},  // a type none of the four names: a text line
      {1, true, "", "", "1"},
      {0, false, "", "", ""},  // unknown element: a position of defaults
      {0, false, "", "", ""},  // names are compared with their case
      {2, true, "", "", "46000000"},
      {4, true, "", "", ""},  // not base64: no value, and the package is refused
      {4, true, "", "", "A-1"},
  };
  // One bad ValueBase64 marks the whole package, but the positions stay listed, the faulty one
  // with an empty value.
  EXPECT_FALSE(p.wellFormed());  // the ValueBase64 that is not base64
  // The sizes must match before the loop, which indexes expected by the position's number.
  ASSERT_EQ(std::size(expected), p.positions.size());
  for (size_t i = 0; i < p.positions.size(); ++i) {
    const xml::CheckItem& item = p.positions[i];
    EXPECT_EQ(expected[i].kind, item.kind) << i;
    EXPECT_EQ(expected[i].known, item.knownElement) << i;
    EXPECT_EQ(expected[i].name, item.name) << i;
    EXPECT_EQ(expected[i].text, item.text) << i;
    EXPECT_EQ(expected[i].value, item.barcodeValue) << i;
    // The Discount element carries Quantity="1", so 0 here also shows that the attributes of an
    // unknown element are not read.
    EXPECT_EQ(0.0, item.quantity) << i;
  }
}

// Element names and barcode types are matched by their beginning here, so TextStringBold,
// BarcodeX, "EAN8X" and "QRCODE" all count. Case still matters, as "ean13" shows. Of the thirteen
// children seven become lines; the rest lack a text, a value or a known type, fail to decode, or
// have an unknown name.
TEST(DocumentPackage, LinesByNamePrefix) {
  const xml::DocumentPackage d(R"(<Document><Positions>
      <TextString Text="Строка 1"/>
      <TextStringBold Text="жирная"/>
      <TextString/>
      <Barcode Type="EAN13" Value="4600000000008"/>
      <Barcode Type="EAN8X" Value="46000000"/>
      <Barcode Type="QRCODE" Value="https://example.test/?a=1&amp;b=2"/>
      <Barcode Type="CODE39" Value="ABC-1"/>
      <Barcode Type="ean13" Value="4600000000008"/>
      <Barcode Type="QR"/>
      <Barcode Value="1"/>
      <BarcodeX Type="QR" ValueBase64="0J/RgNC40LLQtdGC"/>
      <Barcode Type="QR" ValueBase64="%%%"/>
      <Image Text="x"/>
    </Positions></Document>)");
  const struct {
    std::int32_t kind;
    const char* text;
  } expected[] = {
      {1, "Строка 1"}, {1, "жирная"}, {3, "4600000000008"}, {2, "46000000"},
      {5, "https://example.test/?a=1&b=2"}, {4, "ABC-1"}, {5, "Привет"},
  };
  EXPECT_FALSE(d.wellFormed);  // the ValueBase64 that is not base64
  ASSERT_EQ(std::size(expected), d.items.size());
  for (size_t i = 0; i < d.items.size(); ++i) {
    EXPECT_EQ(expected[i].kind, d.items[i].kind) << i;
    EXPECT_EQ(expected[i].text, d.items[i].text) << i;
  }
  // An empty list does not by itself mean a fault: "<D/>" is simply a document without lines.
  // Lines under an element other than Positions are not collected.
  for (const char* text : {"", "<D/>", "<D><Positions/></D>", "<D><Lines><TextString Text=\"x\"/></Lines></D>"})
    EXPECT_TRUE(xml::DocumentPackage(text).items.empty()) << text;
  EXPECT_TRUE(xml::DocumentPackage("<D><Positions><TextString Text=\"x\"/></Positions></D>").wellFormed);
  EXPECT_FALSE(xml::DocumentPackage("").wellFormed);
}

// The reader hands lines out as it reads them: only the root's first
// Positions counts, only its own children are lines, and a caller may stop it.
TEST(DocumentItems, OnlyTheFirstPositionsChildrenAndAStopEndsTheRead) {
  const std::string text = R"(<D><X><Positions><TextString Text="nested"/></Positions></X>
      <Positions><TextString Text="1"><TextString Text="inner"/></TextString>
        <TextString Text="2"/><TextString Text="3"/></Positions>
      <Positions><TextString Text="second"/></Positions></D>)";
  std::vector<std::string> lines;
  EXPECT_EQ(xml::DocumentRead::whole, xml::readDocumentItems(text, [&](xml::DocumentItem& item) {
              lines.push_back(item.text);
              return true;
            }));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), lines);

  lines.clear();
  EXPECT_EQ(xml::DocumentRead::stopped, xml::readDocumentItems(text, [&](xml::DocumentItem& item) {
              lines.push_back(item.text);
              // The callback returns true to go on. After the second line the size is 2, so it
              // returns false; that line has already been handed out, and "3" is not.
              return lines.size() < 2;
            }));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), lines);
}

// What is not one document is refused after any lines before the fault were
// handed out; a barcode that is not text is told apart. Nesting is refused
// where the receipts' reader refuses it: past 98 elements.
TEST(DocumentItems, RefusalsAndTheNestingLimit) {
  // D and Positions are the first two levels, and the loop adds depth - 2 more, so nested(98) has
  // 96 x elements and is exactly 98 deep. The TextString comes first, so it is handed out before
  // the depth is reached.
  auto nested = [](int depth) {
    std::string text = "<D><Positions><TextString Text=\"1\"/>";
    for (int i = 2; i < depth; ++i) text += "<x>";
    for (int i = 2; i < depth; ++i) text += "</x>";
    return text + "</Positions></D>";
  };
  const struct {
    std::string text;
    xml::DocumentRead read;
  } cases[] = {
      {"", xml::DocumentRead::notXml},
      {R"(<D><Positions><TextString Text="1"/></Positions></D><D/>)", xml::DocumentRead::notXml},
      {R"(<D><Positions><TextString Text="1"/></Positions>)", xml::DocumentRead::notXml},
      {R"(<D><Positions><TextString Text="1"/><Barcode Type="QR" ValueBase64="%"/></Positions></D>)",
       xml::DocumentRead::notText},
      {nested(98), xml::DocumentRead::whole},
      {nested(99), xml::DocumentRead::notXml},
  };
  for (const auto& c : cases) {
    int handed = 0;
    // The increment makes the callback's answer true each time, so the read ends by itself and its
    // result is not mixed up with stopped.
    EXPECT_EQ(c.read, xml::readDocumentItems(c.text, [&](xml::DocumentItem&) { return ++handed > 0; }))
        << c.text;
    // Each text that is not empty holds one good line ahead of its fault, so one line arrives even
    // when the read is then refused. A caller that acts on lines at once must allow for a refusal
    // after them.
    EXPECT_EQ(c.text.empty() ? 0 : 1, handed) << c.text;
  }
}

TEST(PackageVocabulary, ItemKindsAndTaxCodes) {
  // A type must match whole and with its case; anything else, the empty text included, counts as a
  // text line. "QRCODE" is therefore 1 here, although the document reader takes it for a QR code.
  const struct {
    const char* text;
    std::int32_t kind;
  } kinds[] = {{"FiscalString", 0}, {"TextString", 1}, {"EAN8", 2}, {"EAN13", 3}, {"CODE39", 4},
               {"QR", 5},           {"", 1},           {"QRCODE", 1}, {"ean8", 1}};
  for (const auto& k : kinds) EXPECT_EQ(k.kind, xml::itemKindOf(k.text)) << k.text;

  // Rates 18 and 20 share code 3, and 18/118 and 20/120 share code 5. An unknown rate is reported
  // as false but still yields 3, and blanks are not trimmed, so " 10" is unknown.
  const struct {
    const char* rate;
    bool known;
    std::int32_t code;
  } rates[] = {{"none", true, 1},   {"10", true, 2},     {"20", true, 3},      {"18", true, 3},
               {"10/110", true, 4}, {"20/120", true, 5}, {"18/118", true, 5},  {"0", true, 6},
               {"", false, 3},      {"10%", false, 3},   {"5", false, 3},      {"7/107", false, 3},
               {"NONE", false, 3},  {" 10", false, 3}};
  for (const auto& r : rates) {
    // Starting at -1 shows that the code is written even when the rate is not found. taxCodeOf
    // gives the same code without saying whether the rate was known, so a caller who must refuse
    // unknown rates needs findTaxCode.
    std::int32_t code = -1;
    EXPECT_EQ(r.known, xml::findTaxCode(r.rate, code)) << r.rate;
    EXPECT_EQ(r.code, code) << r.rate;
    EXPECT_EQ(r.code, xml::taxCodeOf(r.rate)) << r.rate;
  }
}

TEST(Base64, DecodesTheStandardAlphabetOnly) {
  // Blanks and line ends between characters are skipped, but every group must be complete, with
  // padding only at the very end: "TWF" and "TQ==TWFu" both fail. The case with a zero byte gives
  // its length explicitly, because a plain literal would end at that byte.
  const struct {
    const char* text;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"", true, ""},          {"TQ==", true, "M"},        {"TWE=", true, "Ma"},
      {"TWFu", true, "Man"},   {"TW Fu\r\nTQ==", true, "ManM"}, {"AP8=", true, std::string("\0\xff", 2)},
      {"+/+/", true, "\xfb\xff\xbf"},
      {"TWF", false, ""},      {"TQ=", false, ""},         {"T===", false, ""},
      {"TQ==TWFu", false, ""}, {"TW=u", false, ""},        {"TW-_", false, ""},
  };
  for (const auto& c : cases) {
    // The old content shows that the output is replaced in both outcomes: a failure leaves it
    // empty, not half decoded and not as it was.
    std::string bytes = "old";
    EXPECT_EQ(c.ok, xml::decodeBase64(c.text, bytes)) << c.text;
    EXPECT_EQ(c.bytes, bytes) << c.text;
  }
}

}  // namespace
namespace {

// A text line as the host wrote it reaches the register the same from a
// receipt and from a text document: references only the XML names resolve,
// anything else after '&' is text, tabs and line feeds stay (a carriage
// return is a line end), and a document type declaration declares nothing
// that reaches a line.
TEST(PackageText, OneRuleForBothReaders) {
  // A parser that follows the XML rules for attribute values would turn a tab or line feed into a
  // space; here both stay. "\r\n" and a lone "\r" each become one "\n". Numeric references
  // resolve, so "&#x41;" gives "A", while "&#xZ;" is kept as text.
  const struct {
    std::string document;
    const char* line;
  } cases[] = {
      {"a&nbsp;b", "a&nbsp;b"},
      {"a\tb", "a\tb"},
      {"a\nb", "a\nb"},
      {"a\r\nb", "a\nb"},
      {"a\rb", "a\nb"},
      {"a&#9;b&#x41;", "a\tbA"},
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&unknown", "&unknown"},
      {"a&b", "a&b"},
      {"&;", "&;"},
      {"&copy;&#xZ;", "&copy;&#xZ;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    // The text goes in without escaping, so the readers meet each '&' exactly as a host would have
    // written it.
    const std::string package = "<C><Positions><TextString Text=\"" + c.document + "\"/></Positions></C>";
    const xml::CheckPackage receipt(package);
    ASSERT_TRUE(receipt.wellFormed());
    ASSERT_EQ(1u, receipt.positions.size());
    EXPECT_EQ(c.line, receipt.positions[0].text);
    const xml::DocumentPackage document(package);
    EXPECT_TRUE(document.wellFormed);
    ASSERT_EQ(1u, document.items.size());
    EXPECT_EQ(c.line, document.items[0].text);
  }
  // A declared entity stays unresolved, so "&x;" remains text. The "[>]" inside a quoted entity
  // value must not end the declaration early, and the ATTLIST defaults must not give Barcode a
  // Type and Value. The last package puts quotes, '<' and '&' in a comment, in CDATA and between
  // elements, where they must not upset the search for the next tag.
  const struct {
    const char* package;
    const char* line;  // null: no line
  } declared[] = {
      {R"(<!DOCTYPE C [<!ENTITY x "ex">]><C><Positions><TextString Text="&x;"/></Positions></C>)", "&x;"},
      {R"(<!DOCTYPE C [<!ENTITY a "&b;"><!ENTITY b "[>]">]><C><Positions><TextString Text="&a;"/></Positions></C>)",
       "&a;"},
      {R"(<!DOCTYPE C [<!ATTLIST Barcode Type CDATA "QR" Value CDATA "x">]><C><Positions><Barcode/></Positions></C>)",
       nullptr},
      {R"(<!DOCTYPE C SYSTEM "x.dtd"><C><Positions><TextString Text="&x;"/></Positions></C>)", "&x;"},
      {R"(<!-- " <a b='	'> --><C><![CDATA[ &nbsp; < ]]><Positions>&nbsp;<TextString Text='a"	b'/></Positions></C>)",
       "a\"\tb"},
  };
  for (const auto& c : declared) {
    SCOPED_TRACE(c.package);
    const xml::DocumentPackage document(c.package);
    EXPECT_TRUE(document.wellFormed);
    ASSERT_EQ(c.line ? 1u : 0u, document.items.size());
    // With no line expected, only the document reader is checked: the receipt reader lists even a
    // Barcode without attributes as a position.
    if (c.line) {
      EXPECT_EQ(c.line, document.items[0].text);
      const xml::CheckPackage receipt(c.package);
      ASSERT_EQ(1u, receipt.positions.size());
      EXPECT_EQ(c.line, receipt.positions[0].text);
    }
  }
}

// References, tabs and line ends wherever the stream reader's pieces cut
// them: lines of every length around the cut, each read whole.
TEST(PackageText, CutsBetweenPiecesKeepTheCharacters) {
  std::string package = "<Document><Positions>";
  std::vector<std::string> expected;
  // The padding runs from 0 to 16 characters and repeats, so an element takes 40 to 56 bytes and
  // the references and the "\r\n" fall at shifting offsets. The loop stops by the number of lines,
  // not by i.
  for (int i = 0; expected.size() < 20000; ++i) {
    const std::string pad(static_cast<std::size_t>(i % 17), 'x');
    package += "<TextString Text=\"" + pad + "&nbsp;\t&amp;\r\n&#65;\"/>";
    // Of the five special parts, "&nbsp;" and the tab stay, "&amp;" becomes '&', "\r\n" shrinks to
    // "\n" and "&#65;" becomes 'A'. A cut in the middle of one of them would change this text.
    expected.push_back(pad + "&nbsp;\t&\nA");
  }
  package += "</Positions></Document>";
  // The 20000 lines come to about 960000 bytes, well above the 262144 required. If the lines are
  // shortened or reduced, this check fails before the test can pass without enough cuts.
  ASSERT_GT(package.size(), 4u << 16);
  std::vector<std::string> lines;
  EXPECT_EQ(xml::DocumentRead::whole, xml::readDocumentItems(package, [&](xml::DocumentItem& item) {
              lines.push_back(item.text);
              return true;
            }));
  EXPECT_EQ(expected, lines);
}

}  // namespace
