// Threads against the component: the first calls of a process from many
// threads, many threads on one component, a thread per component, and
// DestroyObject while a call runs. Built also with ThreadSanitizer
// (preset linux-tsan) and AddressSanitizer (linux-asan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "addin/method_table.h"
#include "host/exports.h"
#include "support/device_till.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr int kThreads = 8;
constexpr const char* kCashier = "<InputParameters><Parameters CashierName=\"Кассир\"/></InputParameters>";
constexpr const char* kReceipt =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\"/><Positions>"
    "<FiscalString Name=\"Чай\" Quantity=\"1\" PriceWithDiscount=\"10\" AmountWithDiscount=\"10\" "
    "DiscountAmount=\"0\" Department=\"1\" VATRate=\"20\" VATAmount=\"1.67\" PaymentMethod=\"4\" "
    "CalculationSubject=\"1\"/></Positions><Payments Cash=\"10\"/></CheckPackage>";

// The host's allocator shared by threads.
class SharedMemory final : public IMemoryManager {
 public:
  bool ADDIN_API AllocMemory(void** memory, unsigned long bytes) override {
    std::lock_guard<std::mutex> guard(lock);
    return inner.AllocMemory(memory, bytes);
  }
  void ADDIN_API FreeMemory(void** memory) override {
    std::lock_guard<std::mutex> guard(lock);
    inner.FreeMemory(memory);
  }

 private:
  std::mutex lock;
  TestMemory inner;
};

// A component made by GetClassObject and driven through its slots.
class Component {
 public:
  explicit Component(SharedMemory& memory) {
    EXPECT_NE(GetClassObject(GetClassNames(), &component), 0);
    EXPECT_TRUE(setUpComponent(*component, memory, connection));
  }
  ~Component() {
    if (component) DestroyObject(&component);
  }

  // A boolean method with texts for its parameters; `out` names one whose
  // text is handed back.
  bool call(long method, const std::vector<std::string>& texts, std::string* written = nullptr, int out = -1) {
    return callWithTextParams(*component, method, texts, written, out);
  }
  int32_t lastError() { return lastErrorOf(*component); }
  std::string open() { return openDevice(*component); }

  int connection = 0;
  IComponentBase* component = nullptr;
};

std::string attribute(const std::string& xml, const std::string& name) {
  const size_t at = xml.find(name + "=\"");
  if (at == std::string::npos) return std::string();
  const size_t from = at + name.size() + 2;
  return xml.substr(from, xml.find('"', from) - from);
}

void resetRegister(json device = json::object()) {
  installEmulatorAsDeviceLibrary();
  resetEmulator(std::move(device), {{"serial", kTillSerial}});
}

// First in this program: no export has been called yet. The class name is
// whole for every thread, and so is the once-per-process start.
TEST(Concurrency, FirstCallsFromManyThreads) {
  resetRegister();
  std::atomic<bool> go{false};
  std::vector<const WCHAR_T*> names(kThreads * 2, nullptr);
  std::vector<IComponentBase*> made(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads * 2; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      if (t % 2) GetClassObject(nullptr, &made[static_cast<size_t>(t / 2)]);
      names[static_cast<size_t>(t)] = GetClassNames();
    });
  }
  go = true;
  for (std::thread& t : threads) t.join();
  for (const WCHAR_T* n : names) {
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n, names[0]) << "one buffer";
    EXPECT_EQ(platform::utf16ToUtf8(platform::WideString(n)), "AddInZelvar");
  }
  for (IComponentBase*& c : made) {
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(DestroyObject(&c), 0);
  }
}

// Threads share one component: every call is whole, so every receipt
// prints with a number of its own and no answer is false.
TEST(Concurrency, ThreadsOnOneComponent) {
  resetRegister();
  SharedMemory memory;
  Component till(memory);
  const std::string id = till.open();
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(till.call(addin::kOpenShift, {id, kCashier, ""}));
  constexpr int kEach = 12;
  std::mutex seenLock;
  std::set<std::string> numbers;
  std::atomic<int> falseAnswers{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        std::string output;
        bool ok = false;
        if ((t + i) % 3 == 0) {
          tVariant length = emptyValue();
          length.vt = VTYPE_I4;
          platform::WideString text = wide(id);
          tVariant params[2] = {textValue(text), length};
          tVariant result = emptyValue();
          ok = till.component->CallAsFunc(addin::kGetLineLength, &result, params, 2) && result.bVal &&
               params[1].lVal == 48;
        } else {
          ok = till.call(addin::kProcessCheck, {id, "", kReceipt, ""}, &output, 3);
          std::lock_guard<std::mutex> guard(seenLock);
          if (ok) {
            EXPECT_TRUE(numbers.insert(attribute(output, "CheckNumber")).second) << output;
          }
        }
        if (!ok) ++falseAnswers;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(falseAnswers.load(), 0);
  int receipts = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) receipts += (t + i) % 3 != 0;
  EXPECT_EQ(numbers.size(), static_cast<size_t>(receipts));
}

// A thread per component, each with its own connection to the one register
// (which holds one document at a time, so they read rather than print): every
// call answers true, and a refused call answers its own code, never 0.
TEST(Concurrency, AThreadPerComponent) {
  resetRegister();
  SharedMemory memory;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      Component till(memory);
      const std::string id = till.open();
      if (id.empty()) {
        ++failures;
        return;
      }
      for (int i = 0; i < 10; ++i) {
        std::string status;
        if (!till.call(addin::kGetCurrentStatus, {id, kCashier, ""}, &status, 2) ||
            attribute(status, "ShiftState").empty())
          ++failures;
        // Another component's identifier: refused with 3 on this component.
        if (till.call(addin::kGetCurrentStatus, {"zelvar0", kCashier, ""}) || till.lastError() != 3) ++failures;
      }
      if (!till.call(addin::kClose, {id})) ++failures;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

// DestroyObject while a receipt runs on another thread: it is called before
// the receipt's call returns, waits for the receipt, then leaves the device
// as Close does.
TEST(Concurrency, DestroyObjectDuringACall) {
  // Each task takes long enough that the receipt is still running when
  // DestroyObject comes, however slowly this thread is woken.
  resetRegister({{"task_ms", 50}});
  SharedMemory memory;
  Component till(memory);
  const std::string id = till.open();
  ASSERT_TRUE(till.call(addin::kOpenShift, {id, kCashier, ""}));
  emulator().clearJournal();
  bool printed = false;
  std::chrono::steady_clock::time_point returnedAt{};
  std::thread host([&] {
    printed = till.call(addin::kProcessCheck, {id, "", kReceipt, ""}, nullptr, 3);
    returnedAt = std::chrono::steady_clock::now();
  });
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (emulator().calls("zelvar3_fremu_open_doc").empty() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(1ms);
  const auto destroyedAt = std::chrono::steady_clock::now();
  EXPECT_EQ(DestroyObject(&till.component), 0);
  host.join();
  EXPECT_TRUE(printed);
  EXPECT_LT(destroyedAt, returnedAt) << "the receipt had returned before DestroyObject was called";
  std::vector<std::string> order;
  for (const json& e : emulator().journal()) {
    const std::string name = e.value("export", "");
    if (name == "zelvar3_fremu_open_doc" || name == "zelvar3_fremu_close_doc" || name == "zelvar3_fremu_exit" ||
        name == "zelvar3_close")
      order.push_back(name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_fremu_close_doc",
                                             "zelvar3_fremu_exit", "zelvar3_close"}));
}

}  // namespace
