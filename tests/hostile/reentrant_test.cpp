// A host whose memory manager calls the same component back while a call
// hands its text over: the inner call is refused at once, with no device
// call, and the call around it completes with its text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/device_till.h"
#include "support/time_bound.h"

namespace {

// Gives memory as an honest host does, after calling back into the
// component once per call of the host (not from inside its own callback).
class CallingBackMemory final : public IMemoryManager {
 public:
  bool ADDIN_API AllocMemory(void** memory, unsigned long bytes) override {
    if (callBack && !inside) {
      inside = true;
      callBack();
      ++callBacks;
      inside = false;
    }
    return honest.AllocMemory(memory, bytes);
  }
  void ADDIN_API FreeMemory(void** memory) override { honest.FreeMemory(memory); }

  std::function<void()> callBack;
  int callBacks = 0;
  TestMemory honest;

 private:
  bool inside = false;
};

TEST(ReentrantHost, CallsFromInsideTheMemoryManagerAreRefusedAtOnce) {
  DeviceTill till;
  const std::string id = till.open();
  ASSERT_FALSE(id.empty());
  AddInZelvar& component = *till.component;
  platform::WideString idText = wide(id);

  // Each inner call as the host would make it; `refused` says it answered
  // as a refused call does.
  const struct {
    const char* what;
    std::function<bool()> call;  // true: refused
  } inner[] = {
      {"GetLastError",
       [&] {
         std::vector<tVariant> p(1, emptyValue());
         tVariant r = emptyValue();
         return !component.CallAsFunc(addin::kGetLastError, &r, p.data(), 1) && r.vt == VTYPE_EMPTY;
       }},
      {"PrintXReport",
       [&] {
         std::vector<tVariant> p = {textValue(idText), emptyValue()};
         tVariant r = emptyValue();
         return !component.CallAsFunc(addin::kPrintXReport, &r, p.data(), 2);
       }},
      {"GetMethodName", [&] { return component.GetMethodName(addin::kGetLastError, 0) == nullptr; }},
      {"setMemManager", [&] { return !component.setMemManager(&till.memory); }},
      {"Done",
       [&] {
         component.Done();
         return true;
       }},
  };
  for (const auto& c : inner) {
    SCOPED_TRACE(c.what);
    CallingBackMemory memory;
    bool refused = false;
    std::size_t innerDeviceCalls = 0;
    memory.callBack = [&] {
      const std::size_t before = emulator().journal().size();
      refused = c.call();
      innerDeviceCalls = emulator().journal().size() - before;
    };
    component.setMemManager(&memory);
    emulator().clearJournal();
    std::string written;
    bool answered = false;
    withinBound(std::string("GetDataKKT with a host calling back from ") + c.what, [&] {
      answered = callWithTextParams(component, addin::kGetDataKKT, {id, ""}, &written, 1);
    });
    EXPECT_TRUE(answered) << "the call around it completes";
    EXPECT_NE(std::string::npos, written.find("KKTSerialNumber=\"0012345678\"")) << written;
    EXPECT_EQ(1, memory.callBacks);
    EXPECT_TRUE(refused);
    EXPECT_EQ(0u, innerDeviceCalls) << emulator().journal().dump();
    // The component stays usable, the connection open (Done did not run).
    component.setMemManager(&till.memory);
    EXPECT_EQ(0, till.lastError());
    EXPECT_TRUE(till.withId(addin::kPrintXReport, id, {emptyValue()})) << till.lastError();
  }
}

}  // namespace
