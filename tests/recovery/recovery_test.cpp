// The till recovers by itself: each way of leaving a receipt open on the
// register is followed by Open and a receipt that prints. The component is
// made by GetClassObject and driven through its slots, with the emulator as
// the device library; the register's state file shows whether a document is
// open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "addin/method_table.h"
#include "host/exports.h"
#include "support/device_till.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kCashier = "<InputParameters><Parameters CashierName=\"Кассир\"/></InputParameters>";
constexpr const char* kChildVariable = "ZELVAR_RECOVERY_CHILD";

std::string receipt(int positions) {
  std::string lines;
  for (int i = 0; i < positions; ++i)
    lines += "<FiscalString Name=\"Хлеб\" Quantity=\"1\" PriceWithDiscount=\"45\" AmountWithDiscount=\"45\" "
             "DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"4.09\" PaymentMethod=\"4\" "
             "CalculationSubject=\"1\"/>";
  return "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\"/>"
         "<Positions>" + lines + "</Positions><Payments Cash=\"" + std::to_string(45 * positions) +
         "\" ElectronicPayment=\"0\" PrePayment=\"0\" PostPayment=\"0\" Barter=\"0\"/></CheckPackage>";
}

platform::WideString stateFile(const char* name) {
  installEmulatorAsDeviceLibrary();
  platform::WideString root;
  EXPECT_TRUE(platform::getEnv(wide("ZELVAR_TEST_PROGRAMDATA"), root));
  return testfiles::join(root, std::string(name) + "-register.json");
}

// What the register's state file says of its document: true when one is open.
bool documentOpen(const platform::WideString& state) {
  const json j = json::parse(testfiles::readFile(state), nullptr, false);
  return j.is_object() && j["register"]["document"].value("open", false);
}

// A host's component: GetClassObject, the memory manager, Init, the settings.
class Till {
 public:
  explicit Till(const platform::WideString& state, json device = json::object()) {
    installEmulatorAsDeviceLibrary();
    device["serial"] = kTillSerial;
    device["state_file"] = platform::utf16ToUtf8(state);
    EmulatorControl::instance().reset(device);
    EXPECT_NE(GetClassObject(GetClassNames(), &component), 0);
    component->setMemManager(&memory);
    EXPECT_TRUE(component->Init(&connection));
    EXPECT_TRUE(call(addin::kSetParameter, {"Serial", kTillSerial}));
    EXPECT_TRUE(call(addin::kSetParameter, {"Ipaddr", "127.0.0.1"}));
  }
  ~Till() { DestroyObject(&component); }

  // A method with texts for its parameters; `out` names one whose text is
  // handed back in *written.
  bool call(long method, const std::vector<std::string>& texts, std::string* written = nullptr, int out = -1) {
    std::vector<platform::WideString> storage(texts.size());
    std::vector<tVariant> params;
    for (size_t i = 0; i < texts.size(); ++i) {
      storage[i] = wide(texts[i]);
      params.push_back(textValue(storage[i]));
    }
    if (out >= 0) params[static_cast<size_t>(out)] = emptyValue();
    tVariant result = emptyValue();
    const bool ok = component->CallAsFunc(method, &result, params.data(), static_cast<long>(params.size())) &&
                    result.vt == VTYPE_BOOL && result.bVal;
    if (ok && written && out >= 0) *written = textOf(params[static_cast<size_t>(out)]);
    return ok;
  }
  std::string open() {
    std::string id;
    return call(addin::kOpen, {""}, &id, 0) ? id : std::string();
  }
  bool openShift(const std::string& id) { return call(addin::kOpenShift, {id, kCashier, ""}); }
  bool processCheck(const std::string& id, const std::string& package, std::string* output = nullptr) {
    return call(addin::kProcessCheck, {id, "", package, ""}, output, 3);
  }
  int32_t lastError() {
    std::vector<tVariant> p(1, emptyValue());
    tVariant r = emptyValue();
    EXPECT_TRUE(component->CallAsFunc(addin::kGetLastError, &r, p.data(), 1));
    return r.lVal;
  }

  TestMemory memory;
  int connection = 0;
  IComponentBase* component = nullptr;
};

// Calls of the device since the last clear of the journal, polls left out.
std::vector<std::string> exportsCalled() {
  std::vector<std::string> names;
  for (const json& e : emulator().journal()) {
    const std::string name = e.value("export", "");
    if (name != "zelvar3_fremu_query") names.push_back(name);
  }
  return names;
}

// Waits for a condition, at most `limit`; whether it came.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// The child of the killed-host row: a till that dies in its receipt. Every
// poll's answer is lost as "still running", so the receipt's open stays
// unconfirmed until the parent kills this process.
TEST(Recovery, ChildDiesMidReceipt) {
  platform::WideString statePath;
  if (!platform::getEnv(wide(kChildVariable), statePath)) GTEST_SKIP() << "runs as the child of KilledHost";
  Till till(statePath);
  const std::string id = till.open();
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError() << " id " << id;
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"text", R"({"response":3,"extended":103})"}});
  till.processCheck(id, receipt(1));
}

struct Way {
  const char* name;
  // Leaves the register with a document open (or, once mended, not) and the
  // till with `id` as its device identifier; `state` is the register's file.
  std::function<void(std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state)> leave;
};

const Way kWays[] = {
    {"a killed host process",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       {
         ChildProcess child("Recovery.ChildDiesMidReceipt", kChildVariable, platform::utf16ToUtf8(state));
         ASSERT_TRUE(child.started());
         EXPECT_TRUE(waitFor([&] { return documentOpen(state); }, 60s)) << "the child opened no receipt";
         child.kill();
       }
       EXPECT_TRUE(documentOpen(state)) << "the killed host left its receipt open";
       // A new host process: the register continues from its file.
       till = std::make_unique<Till>(state);
       id.clear();
     }},
    {"a lost line answer with a failed cancel",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       till = std::make_unique<Till>(state);
       id = till->open();
       ASSERT_TRUE(till->openShift(id)) << "code " << till->lastError() << " id " << id;
       // The second poll is the line's: the register added it, the answer is lost.
       emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 2}, {"result", -3}});
       emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"result", -3}});
       EXPECT_FALSE(till->processCheck(id, receipt(1)));
       EXPECT_EQ(till->lastError(), 1);
       EXPECT_TRUE(documentOpen(state));
     }},
    {"an exception from the library mid-receipt",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       if (!ZELVAR_EXCEPTIONS_CROSS_MODULES) return;  // till stays empty: the row is left out
       till = std::make_unique<Till>(state);
       id = till->open();
       ASSERT_TRUE(till->openShift(id)) << "code " << till->lastError() << " id " << id;
       emulator().inject({{"export", "zelvar3_fremu_add_item"}, {"call", 1}, {"throw", "link lost"}});
       emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"throw", "link lost"}});
       emulator().clearJournal();
       EXPECT_FALSE(till->processCheck(id, receipt(1)));
       EXPECT_EQ(till->lastError(), 5) << "an exception is no success";
       EXPECT_EQ(exportsCalled(), (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_fremu_add_item",
                                                            "zelvar3_fremu_cancel_doc"}));
       EXPECT_TRUE(documentOpen(state));
     }},
    {"Close from another thread",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       till = std::make_unique<Till>(state, json{{"task_ms", 20}});
       id = till->open();
       ASSERT_TRUE(till->openShift(id)) << "code " << till->lastError() << " id " << id;
       emulator().clearJournal();
       bool printed = false;
       std::thread host([&] { printed = till->processCheck(id, receipt(8)); });
       const bool started = waitFor(
           [] {
             for (const std::string& name : exportsCalled())
               if (name == "zelvar3_fremu_open_doc") return true;
             return false;
           },
           30s);
       // Close waits for the receipt: the receipt ends whole, then the device closes.
       EXPECT_TRUE(till->call(addin::kClose, {id}));
       host.join();
       EXPECT_TRUE(started);
       EXPECT_TRUE(printed) << "code " << till->lastError();
       EXPECT_FALSE(documentOpen(state));
     }},
};

TEST(Recovery, EveryWayOfLeavingAReceiptOpenEndsInAPrintedReceipt) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    const platform::WideString state = stateFile("recovery");
    std::filesystem::remove(testfiles::fsPath(state));
    std::unique_ptr<Till> till;
    std::string id;
    way.leave(till, id, state);
    if (HasFatalFailure() || !till) continue;
    const std::string again = till->open();
    ASSERT_FALSE(again.empty()) << "code " << till->lastError();
    std::string output;
    EXPECT_TRUE(till->processCheck(again, receipt(1), &output)) << "code " << till->lastError();
    EXPECT_NE(output.find("CheckNumber=\""), std::string::npos) << output;
    EXPECT_EQ(output.find("CheckNumber=\"0\""), std::string::npos) << output;
    EXPECT_FALSE(documentOpen(state));
    till.reset();
  }
}

// Without a new Open: the next document operation cancels once first, and
// the one after it sends no cancel.
TEST(Recovery, AnUnsureSessionCancelsOnceBeforeItsNextDocument) {
  const platform::WideString state = stateFile("unsure");
  std::filesystem::remove(testfiles::fsPath(state));
  Till till(state);
  const std::string id = till.open();
  ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError() << " id " << id;
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 2}, {"result", -3}});
  emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"result", -3}});
  ASSERT_FALSE(till.processCheck(id, receipt(1)));
  ASSERT_TRUE(documentOpen(state));

  emulator().clearJournal();
  EXPECT_FALSE(till.call(addin::kPrintXReport, {id, ""})) << "the register still holds the receipt";
  EXPECT_EQ(till.lastError(), 14);
  EXPECT_EQ(exportsCalled(), std::vector<std::string>{"zelvar3_fremu_report_x"}) << "no other call cancels";

  emulator().clearJournal();
  EXPECT_TRUE(till.processCheck(id, receipt(1))) << "code " << till.lastError();
  EXPECT_EQ(exportsCalled(), (std::vector<std::string>{"zelvar3_fremu_cancel_doc", "zelvar3_fremu_open_doc",
                                                       "zelvar3_fremu_add_item", "zelvar3_fremu_close_doc"}));
  emulator().clearJournal();
  EXPECT_TRUE(till.processCheck(id, receipt(1))) << "code " << till.lastError();
  EXPECT_EQ(exportsCalled(), (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_fremu_add_item",
                                                       "zelvar3_fremu_close_doc"}));
}

}  // namespace
