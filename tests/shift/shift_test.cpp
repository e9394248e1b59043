// Opening and closing the shift: the device's requests and the result documents.
#include <string>

#include "till_fixture.h"

namespace {

// Checks what OpenShift and CloseShift ask of the register and the text of the document they give
// back. A test starts from a freshly reset device, makes other documents with makeDocument where
// it needs them, calls through callWithDocument and compares the result with text built by
// shiftAnswer and outputDocument. Answers that are hard to provoke are patched into
// zelvar3_fremu_query, from which both methods fill their document. Such an injection has to stand
// after any step whose own query it must not touch.
class Shift : public Till {};

// The tests compare text and not parsed XML, so the order of attributes counts. The leading space
// parts them from the tag name in outputDocument. An empty state drops ShiftState altogether, and
// null flags mean a drive with all three flags false.
std::string shiftAnswer(const std::string& number, const std::string& state, const char* flags = nullptr) {
  return " DateTime=\"" + localTimeText(kClock) + "\" ShiftNumber=\"" + number + "\"" +
         (state.empty() ? "" : " ShiftState=\"" + state + "\"") +
         (flags ? flags : R"( FNError="false" FNFail="false" FNOverflow="false")");
}

// An absent or empty CashierINN leaves user_inn out of the request, while user_name is sent even
// when empty. Attribute names are matched by case, so cashiername and CashierInn count as absent.
// Parameters that are not XML still open the shift, with an empty name.
TEST_F(Shift, OpenSendsTheCashierAndReportsTheNewShift) {
  const struct {
    const char* parameters;
    const char* request;
  } cases[] = {
      {R"(<In><Parameters CashierName="Иванов И.И." CashierINN="500100732259"/></In>)",
       R"({"user_inn":"500100732259","user_name":"Иванов И.И."})"},
      {R"(<In><Parameters CashierName="Иванов И.И."/></In>)", R"({"user_name":"Иванов И.И."})"},
      {R"(<In><Parameters CashierName="" CashierINN=""/></In>)", R"({"user_name":""})"},
      {R"(<In><Parameters cashiername="Иванов" CashierInn="1"/></In>)", R"({"user_name":""})"},
      {R"(<In><Other CashierName="Иванов"/></In>)", R"({"user_name":""})"},
      {R"(<Parameters CashierName="Иванов"/>)", R"({"user_name":""})"},  // the root is not the child
      {"not xml <", R"({"user_name":""})"},
      {"", R"({"user_name":""})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    // A shift already open refuses a second OpenShift, so each case needs a new device. The reset
    // also empties the journal, which lets the check below expect exactly one request.
    resetDevice();
    std::string document;
    ASSERT_TRUE(callWithDocument("OpenShift", c.parameters, document)) << "code " << code();
    EXPECT_EQ(code(), 0);
    EXPECT_EQ(requests("zelvar3_fremu_open_shift"), std::vector<std::string>{c.request});
    EXPECT_EQ(document, outputDocument(shiftAnswer("1", "2")));
  }
}

TEST_F(Shift, DriveFlagsAndShiftStatesOfTheAnswer) {
  // Two flags are set here and the third alone in the next step, so a mix-up between them would
  // show. Shift number 65536 is the first that does not fit in 16 bits.
  resetDevice({{"fd_error", true}, {"fd_overflow", true}, {"first_shift_number", 65536}});
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  EXPECT_EQ(document, outputDocument(shiftAnswer("65536", "2", R"( FNError="true" FNFail="false" FNOverflow="true")")));

  // The configuration is laid over the fixture's and not over the previous one: fd_error and
  // fd_overflow are false again and the shift number is back to 1.
  resetDevice({{"fd_fail", true}});
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  EXPECT_EQ(document, outputDocument(shiftAnswer("1", "2", R"( FNError="false" FNFail="true" FNOverflow="false")")));

  // The device's state 0, 1, 2 reads 1, 2, 3; any other leaves ShiftState out.
  const struct {
    int device;
    const char* state;
  } states[] = {{0, "1"}, {1, "2"}, {2, "3"}, {3, ""}, {5, ""}, {255, ""}};
  for (const auto& s : states) {
    SCOPED_TRACE(s.device);
    resetDevice();
    // Only the state in the query's answer is replaced; the rest, such as shift number 1, stays
    // the emulator's. An unknown state like 255 must not fail the call.
    emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 1},
                       {"patch", {{"data", {{"fd_shift_state", s.device}}}}}});
    ASSERT_TRUE(callWithDocument("OpenShift", "", document));
    EXPECT_EQ(document, outputDocument(shiftAnswer("1", s.state)));
  }
}

// An fd_date of -5 does not fail the call either: DateTime becomes the first day of year 1 and the
// other attributes are written as usual.
TEST_F(Shift, ADeviceDateWithoutLocalFormIsTheHostsEmptyDate) {
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 1}, {"patch", {{"data", {{"fd_date", -5}}}}}});
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  EXPECT_EQ(document, outputDocument(R"( DateTime="0001-01-01T00:00:00" ShiftNumber="1" ShiftState="2")"
                                     R"( FNError="false" FNFail="false" FNOverflow="false")"));
}

TEST_F(Shift, CloseReportsCashBacklogAndCountersInTheirOrder) {
  // Without the data operator the documents stay waiting, which gives the backlog attributes
  // something to count.
  resetDevice({{"ofd_connected", false}});
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  // Amounts are in ten-thousandths, so 999900 is 99.99. The four counted kinds get different
  // totals, so swapped counters would show.
  makeDocument(2, 1000000);   // deposit 100.00
  makeDocument(0, 999900);    // sale 99.99
  makeDocument(0, 1000);      // sale 0.10
  makeDocument(5, 123400);    // purchase 12.34
  makeDocument(1, 1000);      // sale return 0.10
  makeDocument(6, 50000);     // purchase return 5.00
  emulator().clearJournal();
  const char* parameters = R"(<In><Parameters CashierName="Петрова" CashierINN="7701"/></In>)";
  ASSERT_TRUE(callWithDocument("CloseShift", parameters, document)) << "code " << code();
  EXPECT_EQ(requests("zelvar3_fremu_close_shift"),
            std::vector<std::string>{R"({"user_inn":"7701","user_name":"Петрова"})"});
  // Drawer: 100 + 99.99 + 0.10 - 12.34 - 0.10 + 5.00 = 192.65. The shift's
  // opening was document 2 and the first to wait for the data operator.
  const std::string counters =
      R"(<CountersOperationType1><Parameters CheckCount="2" TotalChecksAmount="100.09" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType1>)"
      R"(<CountersOperationType3><Parameters CheckCount="1" TotalChecksAmount="12.34" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType3>)"
      R"(<CountersOperationType2><Parameters CheckCount="1" TotalChecksAmount="0.10000000000000001" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType2>)"
      R"(<CountersOperationType4><Parameters CheckCount="1" TotalChecksAmount="5" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType4>)";
  // The blocks run 1, 3, 2, 4: sales 100.09, purchase 12.34, sale return 0.10, purchase return 5.
  // The deposit touches only the drawer. The backlog of 7 is the shift's opening plus the six
  // documents made above, without the closing itself.
  EXPECT_EQ(document, outputDocument(shiftAnswer("1", "1") + R"( CashBalance="192.65000000000001")" +
                                         R"( BacklogDocumentsCounter="7" BacklogDocumentFirstNumber="2")" +
                                         " BacklogDocumentFirstDateTime=\"" + localTimeText(kClock) + "\"",
                                     counters));
}

TEST_F(Shift, CloseCountsCorrectionsAndTakesAMissingCounterAsNone) {
  std::string document;
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  makeDocument(0, 999900);
  // The answer carries corrections on both sides.
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 1},
                     {"patch", {{"data", {{"sales_correction", {{"check_count", 2}, {"check_total", 876500}}},
                                          {"buys_correction", {{"check_count", 1}, {"check_total", 100}}}}}}}});
  ASSERT_TRUE(callWithDocument("CloseShift", "", document)) << "code " << code();
  // Corrections stand beside the ordinary count of types 1 and 3, and the return blocks show 0 for
  // them. The register's 876500 is 87.65, which 17 significant digits write as 87.650000000000006;
  // its 100 is 0.01.
  const std::string counters =
      R"(<CountersOperationType1><Parameters CheckCount="1" TotalChecksAmount="99.989999999999995" CorrectionCheckCount="2" TotalCorrectionChecksAmount="87.650000000000006"/></CountersOperationType1>)"
      R"(<CountersOperationType3><Parameters CheckCount="0" TotalChecksAmount="0" CorrectionCheckCount="1" TotalCorrectionChecksAmount="0.01"/></CountersOperationType3>)"
      R"(<CountersOperationType2><Parameters CheckCount="0" TotalChecksAmount="0" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType2>)"
      R"(<CountersOperationType4><Parameters CheckCount="0" TotalChecksAmount="0" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType4>)";
  // Nothing waits for the data operator here, so the count and first number are 0 and the date is
  // time 0 in local form.
  const std::string epoch = localTimeText(0);
  EXPECT_EQ(document, outputDocument(shiftAnswer("1", "1") + R"( CashBalance="99.989999999999995")" +
                                         R"( BacklogDocumentsCounter="0" BacklogDocumentFirstNumber="0")" +
                                         " BacklogDocumentFirstDateTime=\"" + epoch + "\"",
                                     counters));

  // A counter the register leaves out (it counted nothing there) is 0 and
  // 0; the others are read. The shift is closed all the same.
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  makeDocument(0, 999900);
  // The call number counts from the injection: OpenShift has already queried in this test, yet it
  // is CloseShift's query that must lose the two counters.
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 1},
                     {"patch", {{"data", {{"buys_return", nullptr}, {"buys_correction", nullptr}}}}}});
  document.clear();
  ASSERT_TRUE(callWithDocument("CloseShift", "", document)) << "code " << code();
  EXPECT_NE(std::string::npos, document.find(R"(<CountersOperationType4><Parameters CheckCount="0" TotalChecksAmount="0")"
                                             R"( CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/>)"))
      << document;
  EXPECT_NE(std::string::npos, document.find(R"(<CountersOperationType1><Parameters CheckCount="1" TotalChecksAmount="99.989999999999995")"))
      << document;
  // The refusal with 15 shows that the close before it took effect on the device.
  EXPECT_FALSE(callWithDocument("CloseShift", "", document));
  EXPECT_EQ(code(), 15);  // it was closed
}

// callWithDocument yields an empty string when the out parameter holds no text, and it does so
// after a refusal too. The last check therefore cannot pass or fail on text left from the
// successful OpenShift.
TEST_F(Shift, ARefusedShiftCallLeavesTheDocumentUnwritten) {
  std::string document;
  EXPECT_FALSE(callWithDocument("CloseShift", "", document));
  EXPECT_EQ(code(), 15);  // the shift is closed
  EXPECT_EQ(document, "");
  ASSERT_TRUE(callWithDocument("OpenShift", "", document));
  EXPECT_FALSE(callWithDocument("OpenShift", "", document));
  EXPECT_EQ(code(), 10);
  EXPECT_EQ(document, "");
}

}  // namespace
