// The fiscal drive's current status and the settlement status report.
#include <string>

#include "till_fixture.h"

namespace {

// Checks the documents of GetCurrentStatus and ReportCurrentStatusOfSettlements with the shift
// open and closed. The first is read from zelvar3_get_fdstate alone, while the second has the
// register make a report, which is a document itself and can join the backlog. Expected texts are
// put together by backlog and outputDocument, and the journal is cleared before a call whose
// requests are checked.
class Status : public Till {};

// Both documents carry these three attributes in this order; the leading space lets them follow
// other attributes or the tag name directly.
std::string backlog(const std::string& count, const std::string& first, long long date) {
  return " BacklogDocumentsCounter=\"" + count + "\" BacklogDocumentFirstNumber=\"" + first +
         "\" BacklogDocumentFirstDateTime=\"" + localTimeText(date) + "\"";
}

TEST_F(Status, CurrentStatusOfAnOpenShift) {
  resetDevice({{"ofd_connected", false}, {"first_shift_number", 70000}, {"first_document_number", 65535}});
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  makeDocument(0, 10000);
  emulator().clearJournal();
  // The operation parameters are broken XML on purpose: the method must succeed without reading
  // them.
  ASSERT_TRUE(callWithDocument("GetCurrentStatus", "<not read", document)) << "code " << code();
  EXPECT_EQ(exportsCalled(), std::vector<std::string>{"zelvar3_get_fdstate"});
  // Registration 65535, shift opening 65536, the sale 65537: numbers past 16 bits.
  const std::string expected = outputDocument(
      R"( ShiftNumber="70000" ShiftState="2" CheckNumber="65537" ShiftClosingCheckNumber="1")" +
      backlog("2", "65536", kClock));
  EXPECT_EQ(document, expected);
  // The same text must be logged exactly once under this context.
  EXPECT_EQ(log->messages("AddInZelvar::getCurrentStatus"), std::vector<std::string>{expected});
}

// A shift state the table does not name leaves ShiftState out; the drive's
// backlog is a 32-bit count, written whole.
TEST_F(Status, CurrentStatusOfAnUnknownStateOrABacklogBeyond16Bits) {
  // The shift was never opened on this device, hence shift number 0 and no receipts. Document 1
  // exists already.
  emulator().inject({{"export", "zelvar3_get_fdstate"}, {"call", 1}, {"patch", {{"data", {{"fd_shift_state", 9}}}}}});
  std::string document;
  ASSERT_TRUE(callWithDocument("GetCurrentStatus", "", document)) << "code " << code();
  EXPECT_EQ(document, outputDocument(R"( ShiftNumber="0" CheckNumber="1" ShiftClosingCheckNumber="0")" +
                                     backlog("0", "0", 0)));
  // Cut to 16 bits, 70000 would read 4464.
  emulator().inject({{"export", "zelvar3_get_fdstate"}, {"call", 1}, {"patch", {{"data", {{"fd_waiting", 70000}}}}}});
  document.clear();
  ASSERT_TRUE(callWithDocument("GetCurrentStatus", "", document)) << "code " << code();
  EXPECT_EQ(document, outputDocument(R"( ShiftNumber="0" ShiftState="1" CheckNumber="1" ShiftClosingCheckNumber="0")" +
                                     backlog("70000", "0", 0)));
}

TEST_F(Status, SettlementReport) {
  resetDevice({{"ofd_connected", false}});
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  makeDocument(0, 4567800);
  emulator().clearJournal();
  ASSERT_TRUE(callWithDocument("ReportCurrentStatusOfSettlements", "", document)) << "code " << code();
  // The request goes out without any text, which the fixture shows as "(none)".
  EXPECT_EQ(requests("zelvar3_fremu_report_state"), std::vector<std::string>{"(none)"});
  // Shift opening 2, sale 3 and the report 4 wait for the data operator.
  EXPECT_EQ(document, outputDocument(R"( ShiftState="2")" + backlog("3", "2", kClock) +
                                     R"( CashBalance="456.77999999999997")"));
}

TEST_F(Status, SettlementReportWithTheShiftClosed) {
  // With ofd_connected left as it is by default, even the report just made does not wait, so the
  // backlog is 0 and its date is time 0.
  std::string document;
  ASSERT_TRUE(callWithDocument("ReportCurrentStatusOfSettlements", "", document));
  EXPECT_EQ(document, outputDocument(R"( ShiftState="1")" + backlog("0", "0", 0) + R"( CashBalance="0")"));
}

}  // namespace
