// Answers the register gave but the driver never read whole. An opening that
// was not clearly refused may have opened its document: the driver cancels
// it at once, and when that cancel is not confirmed the next document
// cancels first. Each row's next document prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recovery_till.h"

namespace {

using namespace recovery;

// Calls of the device since the last clear of the journal, polls left out,
// without their "zelvar3_fremu_" prefix.
std::vector<std::string> documentCalls() {
  std::vector<std::string> names;
  for (const json& e : emulator().journal()) {
    const std::string name = e.value("export", "");
    if (name != "zelvar3_fremu_query") names.push_back(name.substr(std::string("zelvar3_fremu_").size()));
  }
  return names;
}

const char* const kCorrection =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\">"
    "<CorrectionData Type=\"0\" Description=\"Сбой\" Date=\"2026-12-20T10:00:00\" Number=\"7\"/></Parameters>"
    "<Positions><FiscalString Name=\"Хлеб\" Quantity=\"1\" PriceWithDiscount=\"45\" AmountWithDiscount=\"45\" "
    "DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"4.09\" PaymentMethod=\"4\" "
    "CalculationSubject=\"1\"/></Positions><Payments Cash=\"45\"/></CheckPackage>";

// A receipt (or a correction) and its result document.
bool printDocument(Till& till, const std::string& id, bool correction, std::string* output = nullptr) {
  if (correction) return till.call(addin::kProcessCorrectionCheck, {id, kCorrection, ""}, output, 2);
  return till.processCheck(id, receipt(1), output);
}

json fault(const char* exportName, json what) {
  what["export"] = exportName;
  what["call"] = 1;
  return what;
}

using Calls = std::vector<std::string>;
const Calls kClean = {"open_doc", "add_item", "close_doc"};
const Calls kCancelFirst = {"cancel_doc", "open_doc", "add_item", "close_doc"};

TEST(LostAnswers, AnOpeningNotClearlyRefusedIsCancelled) {
  const struct {
    const char* what;
    std::vector<json> faults;
    bool throws;          // needs an exception to reach the add-in
    int code;             // of the failed document
    Calls calls;          // of the failed document
    bool leftOpen;        // the register still holds it afterwards
    Calls next;           // of the next document
  } rows[] = {
      // The register opened the document; its answer was lost, the cancel closes it.
      {"the opening's answer lost", {fault("zelvar3_fremu_query", {{"result", -3}})}, false, 1,
       {"open_doc", "cancel_doc"}, false, kClean},
      {"the opening's answer out of range",
       {fault("zelvar3_fremu_query", {{"patch", {{"extended", 4294967296LL}}}})}, false, 1,
       {"open_doc", "cancel_doc"}, false, kClean},
      // The cancel is lost too: the register holds the document, the next cancels first.
      {"the opening's answer and its cancel lost",
       {fault("zelvar3_fremu_query", {{"result", -3}}), fault("zelvar3_fremu_cancel_doc", {{"result", -3}})},
       false, 1, {"open_doc", "cancel_doc"}, true, kCancelFirst},
      // The opening never reached the register: the cancel is refused ("no
      // document open"), so it confirms nothing and the next cancels first.
      {"the opening answered with no JSON", {fault("zelvar3_fremu_open_doc", {{"text", "register busy"}})}, false,
       1, {"open_doc", "cancel_doc"}, false, kCancelFirst},
      {"the opening thrown", {fault("zelvar3_fremu_open_doc", {{"throw", "link lost"}})}, true, 5,
       {"open_doc", "cancel_doc"}, false, kCancelFirst},
      // A clear refusal opened nothing: no cancel now or before the next.
      {"the opening refused", {fault("zelvar3_fremu_open_doc", {{"patch", {{"response", 3}, {"extended", 114}}}})},
       false, 15, {"open_doc"}, false, kClean},
  };
  for (bool correction : {false, true}) {
    for (const auto& row : rows) {
      if (row.throws && !ZELVAR_EXCEPTIONS_CROSS_MODULES) continue;
      SCOPED_TRACE(std::string(correction ? "correction: " : "receipt: ") + row.what);
      const platform::WideString state = stateFile("lost-opening");
      std::filesystem::remove(testfiles::fsPath(state));
      Till till(state);
      const std::string id = till.open();
      ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError();
      for (const json& f : row.faults) emulator().inject(f);
      emulator().clearJournal();
      EXPECT_FALSE(printDocument(till, id, correction));
      EXPECT_EQ(row.code, till.lastError());
      EXPECT_EQ(row.calls, documentCalls());
      EXPECT_EQ(row.leftOpen, documentOpen(state));

      emulator().clearJournal();
      std::string output;
      EXPECT_TRUE(printDocument(till, id, correction, &output)) << "code " << till.lastError();
      EXPECT_EQ(row.next, documentCalls());
      EXPECT_NE(std::string::npos, output.find("FiscalSign=\"")) << output;
      EXPECT_FALSE(documentOpen(state));
    }
  }
}

}  // namespace
