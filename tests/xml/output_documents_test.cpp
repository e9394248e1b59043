#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "local_time_text.h"
#include "xml/receipt_output_document.h"

namespace {

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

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
  doc.setFiscalSign(3000000000u);
  doc.setDateTime(when);
  EXPECT_EQ(doc.toText(), outputParameters(R"( CheckNumber="70000" ShiftNumber="65536")"
                                           R"( FiscalSign="3000000000" DateTime=")" +
                                           localTimeText(when) + "\""));
}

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
