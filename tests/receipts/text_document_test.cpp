// PrintTextDocument against the emulator.
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace {

class TextDocument : public ComponentOnRegister {};

TEST_F(TextDocument, OnePrintRequestPerLine) {
  ASSERT_TRUE(printTextDocument(R"(<Document><Positions>
      <TextString Text="Добрый день"/>
      <TextString/>
      <Barcode Type="QR" Value="https://example.test/?a=1&amp;b=2"/>
      <Barcode Type="ean13" Value="4600000000008"/>
      <Barcode Type="EAN8X" Value="46000000"/>
      <TextStringBold Text="  отступ"/>
      <Barcode Type="CODE39" ValueBase64="QUJDLTE="/>
    </Positions></Document>)"))
      << lastCode();
  const std::vector<DeviceCall> expected = {
      {"fremu_print", R"({"text":"Добрый день","text_type":1})"},
      {"fremu_print", R"({"text":"https://example.test/?a=1&b=2","text_type":5})"},
      {"fremu_print", R"({"text":"46000000","text_type":2})"},
      {"fremu_print", R"({"text":"  отступ","text_type":1})"},
      {"fremu_print", R"({"text":"ABC-1","text_type":4})"},
  };
  EXPECT_EQ(expected, deviceCalls());
}

// A line reaches the register as the host wrote it, as a receipt's text
// line does: an entity XML does not name, a tab and a line feed stay.
TEST_F(TextDocument, LinesAsTheHostWroteThem) {
  ASSERT_TRUE(printTextDocument("<Document><Positions><TextString Text=\"a&nbsp;b\"/>"
                                "<TextString Text=\"1\t2\n3\"/></Positions></Document>"))
      << lastCode();
  const std::vector<DeviceCall> expected = {
      {"fremu_print", R"({"text":"a&nbsp;b","text_type":1})"},
      {"fremu_print", R"({"text":"1\t2\n3","text_type":1})"},
  };
  EXPECT_EQ(expected, deviceCalls());
}

// A well-formed package without a printable line answers true.
TEST_F(TextDocument, NothingToPrint) {
  for (const char* package : {"<Document/>", "<Document><Positions/></Document>",
                              R"(<Document><Positions><Image Text="x"/><TextString/></Positions></Document>)",
                              "<?xml version=\"1.0\"?><Document><Lines><TextString Text=\"x\"/></Lines></Document>"}) {
    emulator().clearJournal();
    EXPECT_TRUE(printTextDocument(package)) << package;
    EXPECT_EQ(0, lastCode()) << package;
    EXPECT_TRUE(deviceCalls().empty()) << package;
  }
}

// The failing line ends the document: what came before stays printed, the
// rest is never sent.
TEST_F(TextDocument, StopsAtTheFailingLine) {
  emulator().inject({{"export", "zelvar3_fremu_print"}, {"call", 2}, {"patch", {{"response", 3}, {"extended", 113}}}});
  EXPECT_FALSE(printTextDocument(
      R"(<D><Positions><TextString Text="1"/><TextString Text="2"/><TextString Text="3"/></Positions></D>)"));
  EXPECT_EQ(14, lastCode());
  EXPECT_EQ((std::vector<std::string>{R"({"text":"1","text_type":1})", R"({"text":"2","text_type":1})"}),
            requestsOf("fremu_print"));
}

// A document longer than the reader takes at a time: every line is sent, in
// order and whole, even one cut across where the reader's pieces meet; one
// fault at its very end (a barcode that is not base64) sends nothing at all.
TEST_F(TextDocument, LongDocumentIsSentWholeOrNotAtAll) {
  std::string package = "<Document><Positions>";
  std::vector<std::string> expected;
  for (int i = 1; i <= 3000; ++i) {
    const std::string n = std::to_string(i);
    package += "<TextString Text=\"Строка " + n + " &amp; &#x2116; " + n + "\"/>";
    expected.push_back(R"({"text":"Строка )" + n + " & № " + n + R"(","text_type":1})");
  }
  ASSERT_GT(package.size(), 2u << 16);
  ASSERT_TRUE(printTextDocument(package + "</Positions></Document>")) << lastCode();
  EXPECT_EQ(expected, requestsOf("fremu_print"));

  emulator().clearJournal();
  EXPECT_FALSE(printTextDocument(package + R"(<Barcode Type="QR" ValueBase64="%%%"/></Positions></Document>)"));
  EXPECT_EQ(9, lastCode());
  EXPECT_TRUE(deviceCalls().empty());
}

}  // namespace
