// Answers the register gave but the driver never read whole. An opening that
// was not clearly refused may have opened its document: the driver cancels
// it at once, and when that cancel is not confirmed the next document
// cancels first. A close without a confirmed answer is looked up in the
// register's last fiscal document, and GetLastError's description tells the
// cashier whether the receipt was printed. Each row's next document prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recovery_till.h"

namespace {

using namespace recovery;

// Calls of the device since the last clear of the journal, polls left out,
// without their "zelvar3_fremu_" (or "zelvar3_") prefix.
std::vector<std::string> documentCalls() {
  std::vector<std::string> names;
  for (const json& e : emulator().journal()) {
    const std::string name = e.value("export", "");
    if (name == "zelvar3_fremu_query") continue;
    const std::string prefix = name.rfind("zelvar3_fremu_", 0) == 0 ? "zelvar3_fremu_" : "zelvar3_";
    names.push_back(name.substr(prefix.size()));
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
  if (!what.contains("call")) what["call"] = 1;
  return what;
}

// A query's answer lost each time it is asked (a failed call).
const json kLostQuery = {{"lost", true}};

void injectFault(const json& f) {
  if (f.value("lost", false)) {
    emulator().injectLostQueries(f["call"].get<int>());
  } else {
    emulator().inject(f);
  }
}

using Calls = std::vector<std::string>;
// The register's last document is read just after the opening.
const Calls kClean = {"open_doc", "get_fdstate", "add_item", "close_doc"};
const Calls kCancelFirst = {"cancel_doc", "open_doc", "get_fdstate", "add_item", "close_doc"};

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
      {"the opening's answer lost", {fault("zelvar3_fremu_query", kLostQuery)}, false, 1,
       {"open_doc", "cancel_doc"}, false, kClean},
      {"the opening's answer out of range",
       {fault("zelvar3_fremu_query", {{"patch", {{"extended", 4294967296LL}}}})}, false, 1,
       {"open_doc", "cancel_doc"}, false, kClean},
      // The cancel is lost too: the register holds the document, the next cancels first.
      {"the opening's answer and its cancel lost",
       {fault("zelvar3_fremu_query", kLostQuery), fault("zelvar3_fremu_cancel_doc", {{"result", -3}})},
       false, 1, {"open_doc", "cancel_doc"}, true, kCancelFirst},
      // The opening never reached the register: the cancel answers that no
      // document is open, so nothing is left to cancel before the next.
      {"the opening answered with no JSON", {fault("zelvar3_fremu_open_doc", {{"text", "register busy"}})}, false,
       1, {"open_doc", "cancel_doc"}, false, kClean},
      {"the opening thrown", {fault("zelvar3_fremu_open_doc", {{"throw", "link lost"}})}, true, 5,
       {"open_doc", "cancel_doc"}, false, kClean},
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
      for (const json& f : row.faults) injectFault(f);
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

// GetLastError's description in the language SetLocale chose.
std::string description(Till& till, const char* locale) {
  till.component->SetLocale(wide(locale).c_str());
  std::vector<tVariant> p(1, emptyValue());
  tVariant r = emptyValue();
  EXPECT_TRUE(till.component->CallAsFunc(addin::kGetLastError, &r, p.data(), 1));
  till.component->SetLocale(wide("en").c_str());  // the language is the process's
  return p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
}

// The register's last fiscal document as GetCurrentStatus reports it.
std::string reportedLastDocument(Till& till, const std::string& id) {
  std::string status;
  EXPECT_TRUE(till.call(addin::kGetCurrentStatus, {id, "", ""}, &status, 2)) << "code " << till.lastError();
  const std::size_t at = status.find("CheckNumber=\"");
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + 13;
  return status.substr(from, status.find('"', from) - from);
}

enum class Told { Printed, NotPrinted, MayBe, Nothing };

TEST(LostAnswers, AClosingWithoutAConfirmedAnswerIsLookedUp) {
  const json lostPoll = kLostQuery;
  const struct {
    const char* what;
    std::vector<json> faults;
    bool throws;
    int code;
    Calls calls;  // of the failed document
    Told told;
    Calls next;   // of the next document
  } rows[] = {
      // The register printed it; the poll's answer was lost every time it was
      // asked. The register's last document is the one after the baseline:
      // printed, and nothing is cancelled.
      {"the close's answer lost", {fault("zelvar3_fremu_query", lostPoll)}, false, 1,
       {"open_doc", "get_fdstate", "add_item", "close_doc", "get_fdstate"}, Told::Printed, kClean},
      // Printed, with an answer whose document number no register has: no
      // cancel (the close succeeded), but the number is looked up.
      {"the close's answer out of range",
       {fault("zelvar3_fremu_query", {{"patch", {{"data", {{"fd_number", 4294967296LL}}}}}})}, false, 1,
       {"open_doc", "get_fdstate", "add_item", "close_doc", "get_fdstate"}, Told::Printed, kClean},
      // The close never reached the register: still the baseline, so the
      // receipt is still open, and the cancel closes it.
      {"the close never reached the register", {fault("zelvar3_fremu_close_doc", {{"result", -3}})}, false, 1,
       {"open_doc", "get_fdstate", "add_item", "close_doc", "get_fdstate", "cancel_doc"}, Told::NotPrinted,
       kClean},
      {"the close thrown", {fault("zelvar3_fremu_close_doc", {{"throw", "link lost"}})}, true, 5,
       {"open_doc", "get_fdstate", "add_item", "close_doc", "get_fdstate", "cancel_doc"}, Told::NotPrinted,
       kClean},
      // The register cannot be asked: nothing is cancelled, the cashier is
      // told to look, and the next document looks first.
      {"the close's answer lost, the register not answering after it",
       {fault("zelvar3_fremu_query", lostPoll), fault("zelvar3_get_fdstate", {{"result", -3}, {"call", 2}})},
       false, 1, {"open_doc", "get_fdstate", "add_item", "close_doc", "get_fdstate"}, Told::MayBe,
       {"get_fdstate", "open_doc", "get_fdstate", "add_item", "close_doc"}},
      // A refusal printed nothing and needs no look.
      {"the close refused", {fault("zelvar3_fremu_close_doc", {{"patch", {{"response", 3}, {"extended", 109}}}})},
       false, 12, {"open_doc", "get_fdstate", "add_item", "close_doc", "cancel_doc"}, Told::Nothing, kClean},
  };
  for (bool correction : {false, true}) {
    for (const auto& row : rows) {
      if (row.throws && !ZELVAR_EXCEPTIONS_CROSS_MODULES) continue;
      SCOPED_TRACE(std::string(correction ? "correction: " : "receipt: ") + row.what);
      const platform::WideString state = stateFile("lost-close");
      std::filesystem::remove(testfiles::fsPath(state));
      Till till(state);
      const std::string id = till.open();
      ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError();
      // The close's poll is the third: the opening's, the line's, the close's.
      for (json f : row.faults) {
        if (f["export"] == "zelvar3_fremu_query") f["call"] = 3;
        injectFault(f);
      }
      emulator().clearJournal();
      EXPECT_FALSE(printDocument(till, id, correction));
      EXPECT_EQ(row.code, till.lastError());
      EXPECT_EQ(row.calls, documentCalls());
      EXPECT_FALSE(documentOpen(state));

      const std::string english = description(till, "en");
      const std::string russian = description(till, "ru");
      const std::string number = reportedLastDocument(till, id);
      switch (row.told) {
        case Told::Printed:
          EXPECT_NE(std::string::npos, english.find("printed as fiscal document " + number + ",")) << english;
          EXPECT_NE(std::string::npos, english.find("do not print it again")) << english;
          EXPECT_NE(std::string::npos, russian.find("напечатан как фискальный документ № " + number + ",")) << russian;
          EXPECT_NE(std::string::npos, russian.find("не печатайте его повторно")) << russian;
          break;
        case Told::NotPrinted:
          EXPECT_NE(std::string::npos, english.find("The receipt was not printed.")) << english;
          EXPECT_NE(std::string::npos, russian.find("Чек не напечатан.")) << russian;
          break;
        case Told::MayBe:
          EXPECT_NE(std::string::npos, english.find("may have been printed")) << english;
          EXPECT_NE(std::string::npos, english.find("GetCurrentStatus")) << english;
          EXPECT_NE(std::string::npos, russian.find("мог быть напечатан")) << russian;
          EXPECT_NE(std::string::npos, russian.find("ПолучитьТекущееСостояние")) << russian;
          break;
        case Told::Nothing:
          EXPECT_EQ("Error in payment parameters", english);
          EXPECT_EQ("Ошибка в параметрах оплаты", russian);
          break;
      }

      emulator().clearJournal();
      std::string output;
      EXPECT_TRUE(printDocument(till, id, correction, &output)) << "code " << till.lastError();
      EXPECT_EQ(row.next, documentCalls());
      EXPECT_NE(std::string::npos, output.find("FiscalSign=\"")) << output;
      // The next receipt is the one after the register's last document.
      if (row.told == Told::Printed) {
        EXPECT_NE(std::string::npos, output.find("CheckNumber=\"" + std::to_string(std::stoul(number) + 1) + "\""))
            << output;
      }
      EXPECT_FALSE(documentOpen(state));
    }
  }
}

}  // namespace

namespace {

// A shift's opening or closing, the settlement report, a deposit or a
// withdrawal whose answer was lost: the register's drive state (its last
// document against the one before, and the shift's state) or this till's own
// cancel tells the cashier what was done, in both languages; the code stays
// that of the lost answer.
TEST(LostAnswers, ShiftTasksReportsAndCashMovementsAreToldAsTheRegisterProvesThem) {
  enum class Before { nothing, shiftOpen, cash };
  const struct {
    const char* what;
    Before before;
    long method;
    std::vector<std::string> args;  // "<id>" for the device identifier
    double amount;                  // CashInOutcome's, when it is the method
    std::vector<json> faults;
    int code;
    const char* english;
    const char* russian;
    bool numbered;       // the sentence names the register's last document
    std::int64_t moved;  // the drawer, in ten-thousandths
  } rows[] = {
      {"OpenShift, every answer lost", Before::nothing, addin::kOpenShift, {"<id>", kCashier, ""}, 0,
       {fault("zelvar3_fremu_query", kLostQuery)}, 1, "The shift was opened as fiscal document %N; do not open it again.",
       "Смена открыта, фискальный документ № %N; не открывайте её повторно.", true, 0},
      {"OpenShift, the task never reached the register", Before::nothing, addin::kOpenShift, {"<id>", kCashier, ""}, 0,
       {fault("zelvar3_fremu_open_shift", {{"result", -3}})}, 1, "The shift was not opened.", "Смена не открыта.",
       false, 0},
      {"CloseShift, every answer lost", Before::shiftOpen, addin::kCloseShift, {"<id>", kCashier, ""}, 0,
       {fault("zelvar3_fremu_query", kLostQuery)}, 1, "The shift was closed as fiscal document %N; do not close it again.",
       "Смена закрыта, фискальный документ № %N; не закрывайте её повторно.", true, 0},
      {"the settlement report, every answer lost", Before::shiftOpen, addin::kReportCurrentStatusOfSettlements,
       {"<id>", "", ""}, 0, {fault("zelvar3_fremu_query", kLostQuery)}, 1,
       "The settlement report was printed as fiscal document %N; do not print it again.",
       "Отчёт о текущем состоянии расчётов напечатан, фискальный документ № %N; не печатайте его повторно.", true, 0},
      {"the settlement report, the register not answering after it", Before::shiftOpen,
       addin::kReportCurrentStatusOfSettlements, {"<id>", "", ""}, 0,
       {fault("zelvar3_fremu_query", kLostQuery), fault("zelvar3_get_fdstate", {{"result", -3}, {"call", 2}})}, 1,
       "The settlement report may have been printed: look at the tape before printing it again.",
       "Отчёт о текущем состоянии расчётов мог быть напечатан: посмотрите ленту, прежде чем печатать его повторно.",
       false, 0},
      {"a deposit, its close's answers lost", Before::shiftOpen, addin::kCashInOutcome, {}, 100,
       {[] {
         json f = fault("zelvar3_fremu_query", kLostQuery);
         f["call"] = 2;  // the opening's poll, then the close's
         return f;
       }()},
       1, "The deposit of 100.00 was made; do not repeat it.", "Внесение 100.00 выполнено; не повторяйте его.", false,
       1000000},
      {"a withdrawal whose close never reached the register", Before::cash, addin::kCashInOutcome, {}, -50,
       {fault("zelvar3_fremu_close_doc", {{"result", -3}})}, 1, "The withdrawal of 50.00 was not made.",
       "Выплата 50.00 не выполнена.", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const platform::WideString state = stateFile("lost-task");
    std::filesystem::remove(testfiles::fsPath(state));
    Till till(state);
    const std::string id = till.open();
    auto cash = [&](double amount) {
      platform::WideString idText = wide(id), cashier = wide(kCashier);
      std::vector<tVariant> p = {textValue(idText), textValue(cashier), emptyValue()};
      p[2].vt = VTYPE_R8;
      p[2].dblVal = amount;
      return till.callBool(addin::kCashInOutcome, p);
    };
    if (row.before != Before::nothing) {
      ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError();
    }
    if (row.before == Before::cash) {
      ASSERT_TRUE(cash(500)) << "code " << till.lastError();
    }
    const json before = json::parse(testfiles::readFile(state))["register"];
    for (const json& f : row.faults) injectFault(f);
    bool answered = false;
    if (row.method == addin::kCashInOutcome) {
      answered = cash(row.amount);
    } else {
      std::vector<std::string> args = row.args;
      args[0] = id;
      answered = till.call(row.method, args);
    }
    EXPECT_FALSE(answered);
    EXPECT_EQ(row.code, till.lastError());
    const json after = json::parse(testfiles::readFile(state))["register"];
    std::string english = row.english, russian = row.russian;
    if (row.numbered) {
      const std::string n = std::to_string(after["drive"]["last_doc"].get<std::uint32_t>());
      EXPECT_EQ(before["drive"]["last_doc"].get<std::uint32_t>() + 1, after["drive"]["last_doc"].get<std::uint32_t>());
      english.replace(english.find("%N"), 2, n);
      russian.replace(russian.find("%N"), 2, n);
    }
    EXPECT_EQ(std::string("Protocol error. ") + english, description(till, "en"));
    EXPECT_EQ(std::string("Ошибка протокола обмена с ККТ. ") + russian, description(till, "ru"));
    if (row.method == addin::kCashInOutcome) {
      // The drawer moved as the sentence says, once.
      const std::int64_t moved = after["shift"]["cash"].get<std::int64_t>() - before["shift"]["cash"].get<std::int64_t>();
      EXPECT_EQ(row.moved, moved);
      EXPECT_FALSE(after["document"]["open"].get<bool>());
    }
  }
}

}  // namespace
