/*
 * Fills the output documents through their setters and compares the whole text of toText, so
 * attribute order, number format, escaping and nesting are all fixed by the expected strings.
 * Several attributes are written twice, since an attribute's place comes from its first write and
 * its value from the last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/local_time_text.h"
#include "xml/output_documents.h"

namespace {

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// The attributes are appended right after the element name, so a non-empty text has to begin with
// a blank and be escaped already.
std::string outputParameters(const std::string& attributes) {
  return kDeclaration + "<OutputParameters><Parameters" + attributes + "/></OutputParameters>";
}

TEST(ReceiptOutputDocument, EmptyDocumentIsTheTemplate) {
  EXPECT_EQ(xml::ReceiptOutputDocument().toText(), outputParameters(""));
}

TEST(ReceiptOutputDocument, WritesAttributesInTheOrderFirstSet) {
  const std::int64_t when = 1766400000;
  xml::ReceiptOutputDocument doc;
  doc.setCheckNumber(70000);  // beyond 16 bits
  doc.setShiftNumber(65536);
  // Above 2147483647, so a sign kept as a signed 32-bit number would come out negative.
  doc.setFiscalSign(3000000000u);
  doc.setDateTime(when);
  EXPECT_EQ(doc.toText(), outputParameters(R"( CheckNumber="70000" ShiftNumber="65536")"
                                           R"( FiscalSign="3000000000" DateTime=")" +
                                           localTimeText(when) + "\""));
}

// CheckNumber keeps its first place though its last value is written after FiscalSign; -5 is
// before 1970 and gives the empty date.
TEST(ReceiptOutputDocument, WritingAgainReplacesInPlace) {
  xml::ReceiptOutputDocument doc;
  doc.setCheckNumber(1);
  doc.setFiscalSign(2);
  doc.setCheckNumber(UINT32_MAX);
  doc.setDateTime(-5);
  EXPECT_EQ(doc.toText(), outputParameters(R"( CheckNumber="4294967295" FiscalSign="2")"
                                           R"( DateTime="0001-01-01T00:00:00")"));
}

}  // namespace

#include "xml/output_documents.h"

namespace {

// Counters become child elements named by their first argument, placed after the attributes even
// when a setter runs later. Amounts carry 17 significant digits, so 0.1 reads 0.10000000000000001.
TEST(ShiftOutputDocument, WritersReplaceInPlaceAndCountersGoLast) {
  xml::ShiftOutputDocument doc;
  doc.setShiftNumber(4294967295u);
  doc.setCashBalance(0.1);
  doc.addCounters(1, 2, 99.99, 4294967295u, 0);  // counts are unsigned 32-bit
  doc.setShiftState(2);
  doc.setShiftNumber(7);
  doc.setBacklogDocumentsCounter(65535);
  doc.addCounters(3, 0, 0, 0, 0);
  EXPECT_EQ(doc.toText(),
            kDeclaration +
                R"(<OutputParameters><Parameters ShiftNumber="7" CashBalance="0.10000000000000001" ShiftState="2")"
                R"( BacklogDocumentsCounter="65535">)"
                R"(<CountersOperationType1><Parameters CheckCount="2" TotalChecksAmount="99.989999999999995")"
                R"( CorrectionCheckCount="4294967295" TotalCorrectionChecksAmount="0"/></CountersOperationType1>)"
                R"(<CountersOperationType3><Parameters CheckCount="0" TotalChecksAmount="0")"
                R"( CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType3>)"
                R"(</Parameters></OutputParameters>)");
}

TEST(RegistrationTableDocument, EscapesTextsAndWritesFlagsOnce) {
  xml::RegistrationTableDocument doc;
  doc.setCompanyName(R"(ООО "Лес" <и> & Ко)");
  doc.setRegistrationFlags(0x01, 0x08);
  // 0x22 is IsOffline 0x02 plus IsOnlineOnly 0x20; IsEncrypted, set by the first call's 0x01, must
  // go back to false.
  doc.setRegistrationFlags(0x22, 0x01);  // again: values change, order stays
  // Code 7 writes no attribute here, while setFfdVersionFn(3) writes 1.1 and agent types of 0
  // leave an attribute with an empty value.
  doc.setFfdVersionKkt(7);
  doc.setFfdVersionFn(3);
  doc.setAgentTypes(0);
  EXPECT_EQ(doc.toText(),
            kDeclaration + R"(<Parameters CompanyName="ООО &quot;Лес&quot; &lt;и&gt; &amp; Ко" IsOffline="true")"
                           R"( IsEncrypted="false" IsService="false" IsExcisable="false" IsGambling="false")"
                           R"( IsLottery="false" BSOSing="false" IsOnlineOnly="true" IsAutomaticPrinter="true")"
                           R"( IsAutomatic="false" FFDVersionFN="1.1" AgentTypes=""/>)");
}

}  // namespace
