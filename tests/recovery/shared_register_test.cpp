// A register that other tills share: two components in one process (each
// its own connection to the one register), and two processes whose
// emulators share one register through its state file. A till never cancels
// another's document, never says "printed" of a receipt the register did not
// print as the very next document after its own opening, and never names
// another till's document as its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "recovery_till.h"
#include "support/child_process.h"

namespace {

using namespace recovery;
using namespace std::chrono_literals;

constexpr const char* kChildVariable = "ZELVAR_SHARED_CHILD";
constexpr const char* kCashierA = "Кассир А";
constexpr const char* kCashierB = "Кассир Б";

std::string sale(const char* cashier, int positions = 1) {
  std::string lines;
  for (int i = 0; i < positions; ++i)
    lines += "<FiscalString Name=\"Хлеб\" Quantity=\"1\" PriceWithDiscount=\"45\" AmountWithDiscount=\"45\" "
             "DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"4.09\" PaymentMethod=\"4\" "
             "CalculationSubject=\"1\"/>";
  return std::string("<CheckPackage><Parameters CashierName=\"") + cashier +
         "\" OperationType=\"1\" TaxationSystem=\"0\"/><Positions>" + lines + "</Positions><Payments Cash=\"" +
         std::to_string(45 * positions) + "\"/></CheckPackage>";
}

std::string cashierParameters(const char* cashier) {
  return std::string("<InputParameters><Parameters CashierName=\"") + cashier + "\"/></InputParameters>";
}

// A till on a register already set up: no reset, so that another till's
// connection stays.
class SharedTill : public HostedComponent {
 public:
  explicit SharedTill(const char* cashier) : cashier(cashier) {
    installEmulatorAsDeviceLibrary();
    EXPECT_TRUE(bindToEmulator(*this, true));
    // A register that restarts every few milliseconds may cut Open too: the
    // host tries again.
    for (int attempt = 0; attempt < 100 && id.empty(); ++attempt) id = open();
    EXPECT_FALSE(id.empty()) << "code " << lastError();
  }
  bool sell(std::string* output = nullptr, int positions = 1) {
    return callTexts(addin::kProcessCheck, {id, "", sale(cashier, positions), ""}, output, 3);
  }
  bool openShift() { return callTexts(addin::kOpenShift, {id, cashierParameters(cashier), ""}); }
  bool deposit(double amount) {
    std::vector<tVariant> p = {textValue(idText = wide(id)), textValue(parameters = wide(cashierParameters(cashier))),
                               emptyValue()};
    p[2].vt = VTYPE_R8;
    p[2].dblVal = amount;
    return callBool(addin::kCashInOutcome, p);
  }
  // GetLastError's description.
  std::string told() {
    std::vector<tVariant> p(1, emptyValue());
    tVariant r = emptyValue();
    EXPECT_TRUE(component->CallAsFunc(addin::kGetLastError, &r, p.data(), 1));
    return p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
  }

  const char* cashier;
  std::string id;
  platform::WideString idText, parameters;
};

std::string attributeOf(const std::string& xml, const std::string& name) {
  const std::string opening = " " + name + "=\"";
  const std::size_t at = xml.find(opening);
  if (at == std::string::npos) return "";
  const std::size_t from = at + opening.size();
  return xml.substr(from, xml.find('"', from) - from);
}

// The cashier each fiscal document of the tape names, by its number.
std::map<std::uint32_t, std::string> cashiersOnTheTape() {
  const std::string tape = emulator().tape();
  const json documents = emulator().tapeLayout()["documents"];
  std::map<std::uint32_t, std::string> by;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (!documents[i]["fd"].is_number()) continue;
    const std::size_t from = documents[i]["at"].get<std::size_t>();
    const std::size_t to = i + 1 < documents.size() ? documents[i + 1]["at"].get<std::size_t>() : tape.size();
    const std::string text = tape.substr(from, to - from);
    for (const char* cashier : {kCashierA, kCashierB})
      if (text.find(cashier) != std::string::npos) by[documents[i]["fd"].get<std::uint32_t>()] = cashier;
  }
  return by;
}

// The register in its state file. Another process may be replacing the file
// just then (Windows cannot open it for that moment): read again, for at most
// two seconds.
json registerIn(const platform::WideString& state) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    const json j = json::parse(testfiles::exists(state) ? testfiles::readFile(state) : "", nullptr, false);
    if (j.is_object() && j.contains("register") && j["register"].is_object()) return j["register"];
    std::this_thread::sleep_for(1ms);
  }
  ADD_FAILURE() << "the state file does not read";
  return {{"document", {{"open", false}}}, {"drive", {{"last_doc", 0}}}, {"shift", {{"cash", 0}}}};
}

// "printed as fiscal document N," in a description: N, or 0.
std::uint32_t printedAs(const std::string& told) {
  const std::string mark = "printed as fiscal document ";
  const std::size_t at = told.find(mark);
  return at == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(told.substr(at + mark.size())));
}

// The register restarted every few milliseconds for `span`; how many times.
int restartFor(std::chrono::seconds span) {
  int restarts = 0;
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ZELVAR_SHARED_RESTART_MS));
    emulator().restart();
    ++restarts;
  }
  return restarts;
}

class SharedRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    state = stateFile("shared");
    std::filesystem::remove(testfiles::fsPath(state));
    installEmulatorAsDeviceLibrary();
    resetEmulator(json::object(), {{"serial", kTillSerial}, {"state_file", platform::utf16ToUtf8(state)}});
  }
  platform::WideString state;
};

TEST_F(SharedRegister, ALostCloseRequestAfterAnotherTillPrintedIsNotPrinted) {
  SharedTill a(kCashierA), b(kCashierB);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  ASSERT_TRUE(a.sell()) << "code " << a.lastError();
  std::string printed;
  ASSERT_TRUE(b.sell(&printed)) << "code " << b.lastError();
  const std::string bs = attributeOf(printed, "CheckNumber");
  // A's next close request never reaches the register.
  emulator().inject({{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"result", -3}});
  EXPECT_FALSE(a.sell());
  EXPECT_EQ(1, a.lastError());
  EXPECT_EQ("Protocol error. The receipt was not printed.", a.told());
  EXPECT_EQ(bs, std::to_string(registerIn(state)["drive"]["last_doc"].get<std::uint32_t>()))
      << "the register's last document is B's";
  EXPECT_FALSE(registerIn(state)["document"]["open"].get<bool>()) << "A's own receipt was cancelled";
  EXPECT_TRUE(a.sell()) << "code " << a.lastError();
}

TEST_F(SharedRegister, APrintedReceiptWhoseAnswerARestartCutIsToldAsItsOwnNumber) {
  SharedTill a(kCashierA), b(kCashierB);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  ASSERT_TRUE(b.sell()) << "code " << b.lastError();
  // A's close is done; the register restarts before its poll.
  emulator().clearJournal();
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 3}, {"restart", true}});
  EXPECT_FALSE(a.sell());
  const std::uint32_t n = printedAs(a.told());
  ASSERT_NE(0u, n) << a.told();
  EXPECT_EQ(kCashierA, cashiersOnTheTape()[n]) << "document " << n << " on the tape is A's";
  EXPECT_EQ(n, registerIn(state)["drive"]["last_doc"].get<std::uint32_t>());
  EXPECT_EQ(0u, emulator().calls("zelvar3_fremu_cancel_doc").size()) << "a printed receipt is not cancelled";
  // Both tills go on, each on a new connection.
  EXPECT_TRUE(b.sell()) << "code " << b.lastError();
  EXPECT_TRUE(a.sell()) << "code " << a.lastError();
}

TEST_F(SharedRegister, ALostPollAnswerIsAskedAgainAndTheReceiptIsTrue) {
  SharedTill a(kCashierA), b(kCashierB);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  ASSERT_TRUE(b.sell()) << "code " << b.lastError();
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 3}, {"result", -3}});
  std::string output;
  ASSERT_TRUE(a.sell(&output)) << "code " << a.lastError();
  EXPECT_EQ(std::to_string(registerIn(state)["drive"]["last_doc"].get<std::uint32_t>()),
            attributeOf(output, "CheckNumber"));
}

// B's receipt is slow (each task 20 ms of device time): A's Open and A's own
// receipt meet it open. A cancels nothing; its receipt answers 14 and says
// why; B's receipt prints.
TEST_F(SharedRegister, AnotherTillsReceiptInProgressIsLeftToPrint) {
  resetEmulator(json::object(),
                {{"serial", kTillSerial}, {"state_file", platform::utf16ToUtf8(state)}, {"task_ms", 20}});
  SharedTill a(kCashierA), b(kCashierB);
  ASSERT_TRUE(b.openShift()) << "code " << b.lastError();
  emulator().clearJournal();
  bool bPrinted = false;
  std::string bOutput;
  std::thread host([&] { bPrinted = b.sell(&bOutput, 8); });
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!registerIn(state)["document"].value("open", false) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(1ms);
  const std::string again = a.open();
  EXPECT_FALSE(again.empty()) << "code " << a.lastError();
  a.id = again;
  const bool aPrinted = a.sell();
  const std::string aTold = a.told();
  const bool stillOpen = registerIn(state)["document"].value("open", false);
  host.join();
  EXPECT_TRUE(stillOpen) << "B's receipt was still open when A had opened and tried";
  EXPECT_FALSE(aPrinted);
  EXPECT_EQ(14, a.lastError());
  EXPECT_NE(std::string::npos, aTold.find("another client's open document")) << aTold;
  EXPECT_EQ(0u, emulator().calls("zelvar3_fremu_cancel_doc").size()) << "no till cancelled another's receipt";
  EXPECT_TRUE(bPrinted) << "code " << b.lastError();
  EXPECT_EQ(kCashierB, cashiersOnTheTape()[std::stoul(attributeOf(bOutput, "CheckNumber"))]);
  EXPECT_TRUE(a.sell()) << "code " << a.lastError();
}

// A component that ends while its receipt may still be open (its close and
// its cancel both lost) leaves its record: the next component of the process
// takes the receipt as the till's own and cancels it; while the first one
// lived, another component left it alone.
TEST_F(SharedRegister, AComponentGoneLeavesItsOpenReceiptToTheNext) {
  auto a = std::make_unique<SharedTill>(kCashierA);
  ASSERT_TRUE(a->openShift()) << "code " << a->lastError();
  emulator().inject({{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"result", -3}});
  emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"result", -3}});
  EXPECT_FALSE(a->sell());
  ASSERT_TRUE(registerIn(state)["document"]["open"].get<bool>()) << "A's receipt is still open";
  {
    SharedTill b(kCashierB);
    EXPECT_FALSE(b.sell()) << "A still runs: its receipt is not B's to cancel";
    EXPECT_EQ(14, b.lastError());
  }
  emulator().clearJournal();
  a.reset();
  SharedTill c(kCashierB);
  EXPECT_EQ(1u, emulator().calls("zelvar3_fremu_cancel_doc").size()) << "C's Open cancels what A left";
  EXPECT_FALSE(registerIn(state)["document"]["open"].get<bool>());
  EXPECT_TRUE(c.sell()) << "code " << c.lastError();
}

// A restart cuts a deposit: before its close reached the register, or after
// the register made it. The cashier is told which, and the drawer moved once.
TEST_F(SharedRegister, ADepositCutByARestartSaysWhetherItWasMadeAndTheDrawerMovesOnce) {
  const struct {
    const char* what;
    json fault;
    const char* english;
    std::int64_t moved;  // ten-thousandths
  } rows[] = {
      {"cut after the register made it", {{"export", "zelvar3_fremu_query"}, {"call", 2}, {"restart", true}},
       "The deposit of 100.00 was made; do not repeat it.", 1000000},
      {"cut before its close", {{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"restart", true}},
       "The deposit of 100.00 was not made.", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    SharedTill a(kCashierA), b(kCashierB);
    ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
    ASSERT_TRUE(b.sell()) << "code " << b.lastError();
    const std::int64_t before = registerIn(state)["shift"]["cash"].get<std::int64_t>();
    emulator().inject(row.fault);
    EXPECT_FALSE(a.deposit(100));
    EXPECT_EQ(3, a.lastError());
    EXPECT_EQ(std::string("Invalid Device ID. ") + row.english, a.told());
    EXPECT_EQ(before + row.moved, registerIn(state)["shift"]["cash"].get<std::int64_t>());
    EXPECT_FALSE(registerIn(state)["document"]["open"].get<bool>());
    EXPECT_TRUE(b.sell()) << "code " << b.lastError();
  }
}

// Two tills sell for 3 s while the register restarts every 3 ms (every 10 ms
// under the sanitizers and 30 ms under Wine, where a receipt's calls on a
// loaded machine take longer than 3 ms and none would ever be whole). No call
// answers true with another till's document, every "printed as N" names one
// of the till's own, and the register holds no document at the end.
TEST_F(SharedRegister, TwoTillsSellingThroughRestartsEveryThreeMilliseconds) {
  resetEmulator(json::object(), {{"serial", kTillSerial}});
  SharedTill a(kCashierA), b(kCashierB);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  struct Tally {
    std::vector<std::uint32_t> answered, toldPrinted;
    int failed = 0;
  };
  std::map<const SharedTill*, Tally> tallies;
  std::mutex lock;
  std::atomic<bool> stop{false};
  auto sell = [&](SharedTill& till) {
    Tally mine;
    while (!stop) {
      std::string output;
      if (till.sell(&output)) {
        mine.answered.push_back(static_cast<std::uint32_t>(std::stoul(attributeOf(output, "CheckNumber"))));
      } else {
        ++mine.failed;
        if (const std::uint32_t n = printedAs(till.told())) mine.toldPrinted.push_back(n);
      }
    }
    std::lock_guard<std::mutex> held(lock);
    tallies[&till] = mine;
  };
  std::thread sellerA(sell, std::ref(a)), sellerB(sell, std::ref(b));
  const int restarts = restartFor(3s);
  stop = true;
  sellerA.join();
  sellerB.join();
  // The tills settle what the last restart left.
  ASSERT_TRUE(a.sell()) << "code " << a.lastError();
  ASSERT_TRUE(b.sell()) << "code " << b.lastError();

  const std::map<std::uint32_t, std::string> cashiers = cashiersOnTheTape();
  auto whose = [&](std::uint32_t n) {
    const auto it = cashiers.find(n);
    return it == cashiers.end() ? std::string("(none)") : it->second;
  };
  for (const SharedTill* till : {&a, &b}) {
    const Tally& t = tallies[till];
    SCOPED_TRACE(till->cashier);
    EXPECT_FALSE(t.answered.empty()) << "no receipt printed in 3 s";
    for (std::uint32_t n : t.answered) EXPECT_EQ(till->cashier, whose(n)) << "answered true with document " << n;
    for (std::uint32_t n : t.toldPrinted) EXPECT_EQ(till->cashier, whose(n)) << "told printed as " << n;
    std::printf("%s: %zu receipts true, %d false, %zu told printed as its own; %d restarts\n", till->cashier,
                t.answered.size(), t.failed, t.toldPrinted.size(), restarts);
  }
}

// The other process of the two-process rows: a till of its own on the
// register the state file shares. "sell": one receipt, its number written
// out. "slow": one receipt of eight positions at 20 ms a task.
TEST(SharedRegisterChild, SellsOnTheSharedRegister) {
  platform::WideString jobText;
  if (!platform::getEnv(wide(kChildVariable), jobText)) GTEST_SKIP() << "runs as the child of the two-process rows";
  const json job = json::parse(platform::utf16ToUtf8(jobText));
  installEmulatorAsDeviceLibrary();
  json config = {{"serial", kTillSerial},
                 {"state_file", job["state"].get<std::string>()},
                 {"shared", true},
                 {"task_ms", job.value("task_ms", 0)}};
  if (job.contains("tape")) config["tape_file"] = job["tape"];
  resetEmulator(json::object(), config);
  SharedTill b(kCashierB);
  std::string output;
  if (!job.contains("stop")) {
    ASSERT_TRUE(b.sell(&output, job.value("positions", 1))) << "code " << b.lastError() << ": " << b.told();
    testfiles::writeFile(platform::utf8ToUtf16(job["out"].get<std::string>()), attributeOf(output, "CheckNumber"));
    return;
  }
  // Sells until the parent's stop file shows; then what it was told.
  const platform::WideString stop = platform::utf8ToUtf16(job["stop"].get<std::string>());
  json answered = json::array(), told = json::array();
  while (!testfiles::exists(stop)) {
    if (b.sell(&output)) {
      answered.push_back(std::stoul(attributeOf(output, "CheckNumber")));
    } else if (const std::uint32_t n = printedAs(b.told())) {
      told.push_back(n);
    }
  }
  testfiles::writeFile(platform::utf8ToUtf16(job["out"].get<std::string>()),
                       json{{"answered", answered}, {"told", told}}.dump());
}

class TwoProcesses : public SharedRegister {
 protected:
  void SetUp() override {
    SharedRegister::SetUp();
    resetEmulator(json::object(),
                  {{"serial", kTillSerial}, {"state_file", platform::utf16ToUtf8(state)}, {"shared", true}});
    number = programDataFile("shared-child-number.txt");
    output = programDataFile("shared-child-output.txt");
    std::filesystem::remove(testfiles::fsPath(number));
  }
  json job(int positions, int taskMs) const {
    return {{"state", platform::utf16ToUtf8(state)},
            {"out", platform::utf16ToUtf8(number)},
            {"positions", positions},
            {"task_ms", taskMs}};
  }
  std::string childNumber() const { return testfiles::exists(number) ? testfiles::readFile(number) : ""; }
  platform::WideString number, output;
};

TEST_F(TwoProcesses, ALostCloseRequestAfterTheOtherProcessPrintedIsNotPrinted) {
  SharedTill a(kCashierA);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  ASSERT_TRUE(a.sell()) << "code " << a.lastError();
  {
    ChildProcess child("SharedRegisterChild.SellsOnTheSharedRegister", kChildVariable, job(1, 0).dump(),
                       platform::utf16ToUtf8(output));
    ASSERT_TRUE(child.started());
    EXPECT_EQ(0, child.wait()) << testfiles::readFile(output);
  }
  const std::string bs = childNumber();
  ASSERT_FALSE(bs.empty()) << testfiles::readFile(output);
  emulator().inject({{"export", "zelvar3_fremu_close_doc"}, {"call", 1}, {"result", -3}});
  EXPECT_FALSE(a.sell());
  EXPECT_EQ("Protocol error. The receipt was not printed.", a.told());
  EXPECT_EQ(bs, std::to_string(registerIn(state)["drive"]["last_doc"].get<std::uint32_t>()));
  std::string printed;
  ASSERT_TRUE(a.sell(&printed)) << "code " << a.lastError();
  EXPECT_EQ(std::to_string(std::stoul(bs) + 1), attributeOf(printed, "CheckNumber"));
}

TEST_F(TwoProcesses, TheOtherProcesssReceiptInProgressIsLeftToPrint) {
  SharedTill a(kCashierA);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  ChildProcess child("SharedRegisterChild.SellsOnTheSharedRegister", kChildVariable, job(8, 20).dump(),
                     platform::utf16ToUtf8(output));
  ASSERT_TRUE(child.started());
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (!registerIn(state)["document"].value("open", false) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(registerIn(state)["document"].value("open", false)) << testfiles::readFile(output);
  a.id = a.open();
  EXPECT_FALSE(a.id.empty()) << "code " << a.lastError();
  EXPECT_FALSE(a.sell());
  EXPECT_EQ(14, a.lastError());
  EXPECT_NE(std::string::npos, a.told().find("another client's open document")) << a.told();
  EXPECT_EQ(0, child.wait()) << testfiles::readFile(output);
  EXPECT_FALSE(childNumber().empty()) << "the other process's receipt printed";
  EXPECT_EQ(0u, emulator().calls("zelvar3_fremu_cancel_doc").size());
  EXPECT_TRUE(a.sell()) << "code " << a.lastError();
}

// The cashier each fiscal document of a tape file names, by its number: a
// document's "КАССИР" line comes before its "ФД" line. (Two processes each
// separate their own documents by a blank line, not each other's.)
std::map<std::uint32_t, std::string> cashiersInTapeFile(const platform::WideString& path) {
  std::map<std::uint32_t, std::string> by;
  std::istringstream tape(testfiles::exists(path) ? testfiles::readFile(path) : "");
  const std::string cashierMark = "КАССИР ", numberMark = "ФД ";
  std::string cashier;
  for (std::string line; std::getline(tape, line);) {
    if (line.rfind(cashierMark, 0) == 0) {
      for (const char* name : {kCashierA, kCashierB})
        if (line.find(name) != std::string::npos) cashier = name;
    } else if (line.rfind(numberMark, 0) == 0) {
      const std::size_t digits = line.find_first_not_of(' ', numberMark.size());
      if (digits != std::string::npos && !cashier.empty())
        by[static_cast<std::uint32_t>(std::stoul(line.substr(digits)))] = cashier;
      cashier.clear();
    }
  }
  return by;
}

// After the other process printed: A's receipt cut by a restart once the
// register printed it, A's receipt with one lost poll answer, and A's deposit
// cut by a restart once the register made it.
TEST_F(TwoProcesses, ARestartOrALostAnswerAfterTheOtherProcessPrintedIsToldTrue) {
  const platform::WideString tape = programDataFile("shared-tape-rows.txt");
  std::filesystem::remove(testfiles::fsPath(tape));
  resetEmulator(json::object(), {{"serial", kTillSerial},
                                 {"state_file", platform::utf16ToUtf8(state)},
                                 {"shared", true},
                                 {"tape_file", platform::utf16ToUtf8(tape)}});
  SharedTill a(kCashierA);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  auto otherProcessSells = [&] {
    json childJob = job(1, 0);
    childJob["tape"] = platform::utf16ToUtf8(tape);
    ChildProcess child("SharedRegisterChild.SellsOnTheSharedRegister", kChildVariable, childJob.dump(),
                       platform::utf16ToUtf8(output));
    EXPECT_TRUE(child.started());
    EXPECT_EQ(0, child.wait()) << testfiles::readFile(output);
  };

  otherProcessSells();
  // The register printed A's receipt; a restart comes before the close's poll.
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 3}, {"restart", true}});
  EXPECT_FALSE(a.sell());
  const std::uint32_t n = printedAs(a.told());
  ASSERT_NE(0u, n) << a.told();
  EXPECT_EQ(n, registerIn(state)["drive"]["last_doc"].get<std::uint32_t>());
  EXPECT_EQ(kCashierA, cashiersInTapeFile(tape)[n]) << "document " << n << " on the tape is A's";

  otherProcessSells();
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 3}, {"result", -3}});
  std::string printed;
  ASSERT_TRUE(a.sell(&printed)) << "code " << a.lastError();
  EXPECT_EQ(std::to_string(registerIn(state)["drive"]["last_doc"].get<std::uint32_t>()),
            attributeOf(printed, "CheckNumber"));

  otherProcessSells();
  const std::int64_t before = registerIn(state)["shift"]["cash"].get<std::int64_t>();
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 2}, {"restart", true}});
  EXPECT_FALSE(a.deposit(100));
  EXPECT_EQ("Invalid Device ID. The deposit of 100.00 was made; do not repeat it.", a.told());
  EXPECT_EQ(before + 1000000, registerIn(state)["shift"]["cash"].get<std::int64_t>()) << "the drawer moved once";
  EXPECT_FALSE(registerIn(state)["document"]["open"].get<bool>());
}

// Two processes sell for 3 s on one register while it restarts every 3 ms
// (10 ms under the sanitizers, 30 ms under Wine, whose file locks and renames take milliseconds).
TEST_F(TwoProcesses, TwoTillsSellingThroughRestartsEveryThreeMilliseconds) {
  const platform::WideString tape = programDataFile("shared-tape.txt");
  const platform::WideString stop = programDataFile("shared-stop");
  std::filesystem::remove(testfiles::fsPath(tape));
  std::filesystem::remove(testfiles::fsPath(stop));
  resetEmulator(json::object(), {{"serial", kTillSerial},
                                 {"state_file", platform::utf16ToUtf8(state)},
                                 {"shared", true},
                                 {"tape_file", platform::utf16ToUtf8(tape)}});
  SharedTill a(kCashierA);
  ASSERT_TRUE(a.openShift()) << "code " << a.lastError();
  json childJob = job(1, 0);
  childJob["tape"] = platform::utf16ToUtf8(tape);
  childJob["stop"] = platform::utf16ToUtf8(stop);
  ChildProcess child("SharedRegisterChild.SellsOnTheSharedRegister", kChildVariable, childJob.dump(),
                     platform::utf16ToUtf8(output));
  ASSERT_TRUE(child.started());
  std::vector<std::uint32_t> answered, told;
  std::atomic<bool> done{false};
  std::thread seller([&] {
    while (!done) {
      std::string out;
      if (a.sell(&out)) {
        answered.push_back(static_cast<std::uint32_t>(std::stoul(attributeOf(out, "CheckNumber"))));
      } else if (const std::uint32_t n = printedAs(a.told())) {
        told.push_back(n);
      }
    }
  });
  const int restarts = restartFor(3s);
  done = true;
  seller.join();
  testfiles::writeFile(stop, "stop");
  EXPECT_EQ(0, child.wait()) << testfiles::readFile(output);
  ASSERT_TRUE(a.sell()) << "code " << a.lastError();
  const json theirs = json::parse(childNumber(), nullptr, false);
  ASSERT_TRUE(theirs.is_object()) << testfiles::readFile(output);

  const std::map<std::uint32_t, std::string> cashiers = cashiersInTapeFile(tape);
  auto whose = [&](std::uint32_t n) {
    const auto it = cashiers.find(n);
    return it == cashiers.end() ? std::string("(none)") : it->second;
  };
  EXPECT_FALSE(answered.empty());
  EXPECT_FALSE(theirs["answered"].empty()) << "the other process printed nothing in 3 s";
  for (std::uint32_t n : answered) EXPECT_EQ(kCashierA, whose(n)) << "answered true with document " << n;
  for (std::uint32_t n : told) EXPECT_EQ(kCashierA, whose(n)) << "told printed as " << n;
  for (const json& n : theirs["answered"]) EXPECT_EQ(kCashierB, whose(n.get<std::uint32_t>())) << n;
  for (const json& n : theirs["told"]) EXPECT_EQ(kCashierB, whose(n.get<std::uint32_t>())) << n;
  std::printf("two processes: A %zu true, %zu told printed; B %zu true, %zu told printed; %d restarts\n",
              answered.size(), told.size(), theirs["answered"].size(), theirs["told"].size(), restarts);
}

}  // namespace
