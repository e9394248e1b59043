// The component driven as a hostile host would drive it. After every call:
// nothing crashed or tripped the sanitizers, a refused call left its result
// record alone and made no device call, a true call carries its documented
// tag, only the parameters a method writes changed, and every text handed
// back lies in memory the host's manager gave.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "host_value_kinds.h"
#include "hostile_memory.h"
#include "addin/method_table.h"
#include "support/device_till.h"
#include "support/host_methods.h"

namespace {

using host_methods::kMethods;

using addin::kGetLastError;
using addin::kGetLineLength;
using addin::kPrintCheckCopy;

// Method 0 and GetLastError answer with a number; the other methods answer with a boolean.
TYPEVAR documentedTag(long method) {
  return method == 0 || method == kGetLastError ? TYPEVAR(VTYPE_I4) : TYPEVAR(VTYPE_BOOL);
}

// Dates and booleans do not count as numbers here, although both are stored as plain values.
bool numberKind(TYPEVAR tag) {
  switch (tag) {
    case VTYPE_I1: case VTYPE_I2: case VTYPE_I4: case VTYPE_I8: case VTYPE_INT:
    case VTYPE_UI1: case VTYPE_UI2: case VTYPE_UI4: case VTYPE_UI8: case VTYPE_UINT:
    case VTYPE_R4: case VTYPE_R8:
      return true;
    default:
      return false;
  }
}

// Compares the raw record, so a change in a union member that the tag does not select shows up
// too, and a NaN equals its own copy.
bool sameBytes(const tVariant& a, const tVariant& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Cases run and their time, printed when the program ends.
struct Totals : ::testing::Environment {
  long cases = 0;
  std::chrono::steady_clock::duration spent{};
  void TearDown() override {
    std::printf("hostile cases: %ld in %.0f ms\n", cases,
                std::chrono::duration<double, std::milli>(spent).count());
  }
};
// Registered during static initialisation, before the tests run. The test framework owns the
// object and deletes it; this pointer only lets HostileCall::run add to the totals.
Totals* const totals = static_cast<Totals*>(::testing::AddGlobalTestEnvironment(new Totals));

// One call as the host makes it, and what it left behind.
struct HostileCall {
  long method = 0;
  // Passed on as it stands and never checked against params, so a test can claim more or fewer
  // parameters than the array has.
  long count = 0;
  bool nullResult = false;
  std::vector<tVariant> params;  // what the host passes (count may say otherwise)
  // Filled by run():
  bool answered = false;
  tVariant resultBefore{};
  tVariant result{};
  std::vector<tVariant> before;
  size_t deviceCalls = 0;
  int32_t code = 0;

  // Makes the call and records everything the checks need. The caller sets method, count and
  // params first, and keeps the till, the memory manager and the value store alive until the
  // checks are done, because the parameters still point into them.
  void run(DeviceTill& till, IMemoryManager* memory) {
    const auto start = std::chrono::steady_clock::now();
    till.component->setMemManager(memory);
    // Cleared after the manager is set, just before the call, so opening the till does not count
    // as device calls.
    emulator().clearJournal();
    fillStale(result);
    // Taken after the stale fill: a refused call must leave exactly this pattern.
    resultBefore = result;
    // Copies the records but not the texts they point to; the later comparison sees a changed
    // pointer, length or tag.
    before = params;
    answered = till.component->CallAsFunc(method, nullResult ? nullptr : &result,
                                          params.empty() ? nullptr : params.data(), count);
    // Counted before lastError is asked, so that query cannot add to the number.
    deviceCalls = emulator().journal().size();
    code = till.lastError();
    totals->spent += std::chrono::steady_clock::now() - start;
    ++totals->cases;
  }
};

// The checks every call passes, whatever went in.
void checkInvariants(const HostileCall& c, const HostileMemory* memory, bool honest) {
  const host_methods::Method& facts = kMethods[c.method];
  if (!c.answered) {
    EXPECT_TRUE(sameBytes(c.result, c.resultBefore)) << "a refused call left its result alone";
    EXPECT_EQ(c.deviceCalls, 0u) << "a refused call makes no device call";
  } else {
    EXPECT_EQ(c.result.vt, documentedTag(c.method));
    if (c.result.vt == VTYPE_BOOL) {
      unsigned char byte = 0;
      // Copied out as a byte because a bool holding anything but 0 or 1 cannot be read reliably as
      // a bool.
      std::memcpy(&byte, &c.result.bVal, 1);
      EXPECT_LE(byte, 1u) << "a boolean is 0 or 1";
    }
  }
  // Only a boolean can be a false answer; a zero from a method that returns a number is not one.
  const bool falseAnswer = c.answered && c.result.vt == VTYPE_BOOL && !c.result.bVal;
  for (size_t i = 0; i < c.params.size() && i < c.before.size(); ++i) {
    const tVariant& now = c.params[i];
    if (sameBytes(now, c.before[i])) continue;
    SCOPED_TRACE("parameter " + std::to_string(i));
    // Bit i of writes stands for parameter i: a mask of 4, binary 100, allows a change in
    // parameter 2 alone.
    const bool writes = (facts.writes >> i) & 1u;
    EXPECT_TRUE(writes) << "a parameter the method does not write changed";
    EXPECT_FALSE(falseAnswer) << "a false answer hands nothing back";
    // The change has already been reported, and nothing is known about what such a parameter
    // should hold.
    if (!writes) continue;
    // The line length comes back as a number, so no host memory is involved and any numeric tag
    // will do.
    if (c.method == kGetLineLength) {
      EXPECT_TRUE(numberKind(now.vt)) << now.vt;
      continue;
    }
    EXPECT_TRUE(honest) << "no memory was given, yet a text came back";
    // Stops here on another tag, because the next check reads the text members of the union.
    ASSERT_EQ(now.vt, VTYPE_PWSTR);
    // The pointer must be the start of a live block. A text of 7 units needs at least 14 bytes;
    // for an unknown pointer blockSize gives -1, so even an empty text fails.
    EXPECT_TRUE(memory && memory->blockSize(now.wstr.pwstrVal) >=
                              static_cast<long>(now.wstr.wstrLen * sizeof(WCHAR_T)))
        << "the text lies in memory from the host's manager";
  }
  if (memory) {
    EXPECT_EQ(memory->decoy[0], 0) << "nothing written through a refused pointer";
  }
}

// Parameters a device method takes when nothing is hostile: the open
// device's identifier first, the rest empty.
std::vector<tVariant> plainParams(long method, ValueStore& store, const std::string& id) {
  std::vector<tVariant> params(static_cast<size_t>(kMethods[method].params), emptyValue());
  if (kMethods[method].takesId) {
    wideText(params[0], store, std::u16string(id.begin(), id.end()));
  }
  return params;
}

std::string traceOf(long method, const std::string& what) {
  return std::string(kMethods[method].english) + ": " + what;
}

}  // namespace

// Puts each kind of value into one parameter at a time while the others stay plain, so a failure
// points at a single value.
TEST(HostileHost, EveryKindOfValueInEveryParameter) {
  for (long method = 0; method < 24; ++method) {
    for (long position = 0; position < kMethods[method].params; ++position) {
      for (const ValueKind& kind : valueKinds()) {
        SCOPED_TRACE(traceOf(method, "parameter " + std::to_string(position) + " " + kind.name));
        // A new till for each case, so no case inherits a closed device or an error code from the
        // one before.
        DeviceTill till;
        const std::string id = till.open();
        ASSERT_FALSE(id.empty());
        HostileMemory memory(MemoryKind::Honest);
        ValueStore store;
        HostileCall c;
        c.method = method;
        c.count = kMethods[method].params;
        c.params = plainParams(method, store, id);
        // At position 0 of a method that takes an identifier, this replaces the good one;
        // elsewhere the device is still named correctly.
        kind.make(c.params[static_cast<size_t>(position)], store, id);
        c.run(till, &memory);

        // PrintCheckCopy is refused even with the right count.
        EXPECT_EQ(c.answered, method != kPrintCheckCopy) << "the count is right";
        checkInvariants(c, &memory, true);
        // Only the first parameter is read as an identifier. Code 3 means that it names no device,
        // code 9 that its text could not be converted. Kinds marked Either get no check beyond the
        // invariants.
        if (kMethods[method].takesId && position == 0) {
          if (kind.namesDevice == Names::No) {
            EXPECT_FALSE(c.result.bVal);
            EXPECT_EQ(c.code, 3);
            EXPECT_EQ(c.deviceCalls, 0u) << "an identifier that names no device calls none";
          } else if (kind.namesDevice == Names::Unconvertible) {
            EXPECT_FALSE(c.result.bVal);
            EXPECT_EQ(c.code, 9) << "bad input";
            EXPECT_EQ(c.deviceCalls, 0u);
          } else if (kind.namesDevice == Names::Yes) {
            // Other codes are allowed, since the remaining parameters are empty and the method may
            // fail because of them.
            EXPECT_NE(c.code, 3) << "the identifier names the open device";
          }
        }
      }
    }
  }
}

TEST(HostileHost, MemoryManagersThatFailOrLie) {
  const MemoryKind kinds[] = {MemoryKind::Refusing, MemoryKind::TrueWithoutMemory,
                              MemoryKind::FalseWithPointer};
  // Out-parameters as the host may hand them in.
  const ValueKind outs[] = {
      {"empty", Names::No, [](tVariant& v, ValueStore&, const std::string&) { v = emptyValue(); }},
      {"host text", Names::No,
       [](tVariant& v, ValueStore& s, const std::string&) { wideText(v, s, u"host's own"); }},
      {"I4 stale", Names::No,
       [](tVariant& v, ValueStore&, const std::string&) { fillStale(v); v.vt = VTYPE_I4; }},
  };
  for (int withManager = 0; withManager < 2; ++withManager) {
    for (const MemoryKind kind : kinds) {
      // The kind makes no difference without a manager, so one round is enough. That leaves four
      // rounds of 24 methods with three out-values each, 288 calls in all.
      if (!withManager && kind != MemoryKind::Refusing) continue;  // no manager at all: once
      for (long method = 0; method < 24; ++method) {
        for (const ValueKind& out : outs) {
          SCOPED_TRACE(traceOf(method, std::string(withManager ? "manager " : "no manager ") +
                                           std::to_string(static_cast<int>(kind)) + ", out " + out.name));
          DeviceTill till;
          const std::string id = till.open();
          ASSERT_FALSE(id.empty());
          HostileMemory memory(kind);
          ValueStore store;
          HostileCall c;
          c.method = method;
          c.count = kMethods[method].params;
          c.params = plainParams(method, store, id);
          // Only parameters the method writes are replaced, so the identifier stays good and the
          // missing memory is what the call runs into.
          for (size_t i = 0; i < c.params.size(); ++i)
            if ((kMethods[method].writes >> i) & 1u) out.make(c.params[i], store, id);
          c.run(till, withManager ? &memory : nullptr);
          EXPECT_EQ(c.answered, method != kPrintCheckCopy);
          checkInvariants(c, withManager ? &memory : nullptr, false);
          // A method that hands a text back cannot succeed without memory.
          if (kMethods[method].writes && method != kGetLineLength && method != kGetLastError) {
            // The two exceptions need no text memory for their answer: one writes a number, the
            // other returns a number instead of a boolean.
            EXPECT_FALSE(c.answered && c.result.bVal);
          }
        }
      }
      // The slots that hand names over.
      DeviceTill till;
      HostileMemory memory(kind);
      // These slots are called directly, not through run, so the manager has to be set here.
      till.component->setMemManager(withManager ? &memory : nullptr);
      WCHAR_T host[] = {'h', 0};
      WCHAR_T* name = host;
      EXPECT_FALSE(till.component->RegisterExtensionAs(&name));
      // A manager that refuses but still fills in a pointer must not get that pointer through to
      // the host.
      EXPECT_EQ(name, host) << "the host's pointer stays as it was";
      for (long alias : {0L, 1L}) EXPECT_EQ(till.component->GetMethodName(addin::kOpen, alias), nullptr);
      EXPECT_EQ(memory.decoy[0], 0);
    }
  }
}

TEST(HostileHost, OddCountsAndMethodNumbers) {
  for (long method = 0; method < 24; ++method) {
    const long n = kMethods[method].params;
    for (long count : {-1L, 0L, n - 1, n + 1, 1000L, LONG_MIN, LONG_MAX}) {
      // The fixed counts can equal the right one: for a method without parameters, 0 is correct
      // and is skipped.
      if (count == n) continue;
      // The second round leaves params empty, which run passes as a null array.
      for (int nullParams = 0; nullParams < 2; ++nullParams) {
        SCOPED_TRACE(traceOf(method, "count " + std::to_string(count) + (nullParams ? ", no array" : "")));
        DeviceTill till;
        const std::string id = till.open();
        HostileMemory memory(MemoryKind::Honest);
        ValueStore store;
        HostileCall c;
        c.method = method;
        c.count = count;
        // The array holds what the method takes, whatever the count says.
        if (!nullParams) c.params = plainParams(method, store, id);
        c.run(till, &memory);
        checkInvariants(c, &memory, true);
        // Only the revision and the cash drawer answer any count.
        if (method == 0) {
          EXPECT_TRUE(c.answered);
          // The revision number, given whatever the count and with or without an array.
          EXPECT_EQ(c.result.lVal, 3001);
        } else if (method == 22) {
          EXPECT_TRUE(c.answered);
          EXPECT_FALSE(c.result.bVal);
          // The cash drawer call is answered, but with false and code 4.
          EXPECT_EQ(c.code, 4);
        } else {
          EXPECT_FALSE(c.answered);
        }
      }
    }
    // The right count without the array, and without a result record.
    for (int nullResult = 0; nullResult < 2; ++nullResult) {
      // Without parameters there is no array to leave out, so this would be an ordinary call.
      if (n == 0 && !nullResult) continue;
      SCOPED_TRACE(traceOf(method, nullResult ? "no result record" : "no array"));
      DeviceTill till;
      const std::string id = till.open();
      HostileMemory memory(MemoryKind::Honest);
      ValueStore store;
      HostileCall c;
      c.method = method;
      c.count = n;
      c.nullResult = nullResult;
      if (nullResult) c.params = plainParams(method, store, id);
      c.run(till, &memory);
      // Without a result record no method may answer; without an array only method 22 may.
      EXPECT_FALSE(c.answered && (nullResult || method != 22));
      EXPECT_EQ(c.deviceCalls, 0u);
    }
  }
  // Valid numbers end at 23, so 24 is the first one past the table.
  for (long number : {-1L, 24L, 25L, 1000L, LONG_MIN, LONG_MAX}) {
    for (long count : {0L, 1L, 4L}) {
      SCOPED_TRACE("method " + std::to_string(number) + ", count " + std::to_string(count));
      DeviceTill till;
      const std::string id = till.open();
      HostileMemory memory(MemoryKind::Honest);
      ValueStore store;
      HostileCall c;
      c.method = number;
      c.count = count;
      c.params.assign(static_cast<size_t>(count), emptyValue());
      // The identifier is good, so the refusal can only come from the method number.
      if (count > 0) wideText(c.params[0], store, std::u16string(id.begin(), id.end()));
      c.run(till, &memory);
      EXPECT_FALSE(c.answered);
      // The checks are spelled out because checkInvariants would index kMethods with a number
      // outside it.
      EXPECT_TRUE(sameBytes(c.result, c.resultBefore));
      EXPECT_EQ(c.deviceCalls, 0u);
      // The descriptive slots must reject the number as well: no parameters, no return value and
      // no name.
      EXPECT_EQ(till.component->GetNParams(number), 0);
      EXPECT_FALSE(till.component->HasRetVal(number));
      EXPECT_EQ(till.component->GetMethodName(number, 0), nullptr);
    }
  }
}

TEST(HostileHost, GarbageDeviceIdentifiers) {
  // None of these names the open device; %d reads each as another number or none.
  const auto garbage = [](int h) {
    const std::string n = std::to_string(h);
    return std::vector<std::string>{
        "", "zelvar", "Zelvar" + n, "ZELVAR" + n, " zelvar" + n, "xzelvar" + n, "zelvar" + std::to_string(h + 1),
        "zelvar-" + n, "zelvar0x" + n, "zelvar" + std::to_string(4294967296LL + h),
        "zelvar99999999999999999999", "zelvar\u0663", "zelvar\xEF\xBC\x93", "zelvar+", "zelvar-",
        "zelvar " + std::string(1u << 16, ' ')};
  };
  for (long method = 0; method < 24; ++method) {
    if (!kMethods[method].takesId) continue;
    // One till serves all the texts of a method, because each call is expected to stop before it
    // reaches the device.
    DeviceTill till;
    const std::string id = till.open();
    ASSERT_FALSE(id.empty());
    for (const std::string& text : garbage(std::stoi(id.substr(6)))) {
      SCOPED_TRACE(traceOf(method, "\"" + text.substr(0, 40) + "\""));
      HostileMemory memory(MemoryKind::Honest);
      ValueStore store;
      HostileCall c;
      c.method = method;
      c.count = kMethods[method].params;
      // Starts from good parameters and then replaces the first, so the identifier is the only
      // thing wrong.
      c.params = plainParams(method, store, id);
      tVariant& first = c.params[0];
      platform::WideString w = wide(text);
      wideText(first, store, std::u16string(w.begin(), w.end()));
      c.run(till, &memory);
      checkInvariants(c, &memory, true);
      EXPECT_TRUE(c.answered);
      EXPECT_FALSE(c.result.bVal);
      // Each text must give the same code as an unknown device, not the one for unconvertible
      // input.
      EXPECT_EQ(c.code, 3);
      EXPECT_EQ(c.deviceCalls, 0u);
    }
  }
}

TEST(HostileHost, OtherSlotsTakeNullPointersAndBrokenNames) {
  DeviceTill till;
  AddInZelvar& c = *till.component;
  // A low surrogate with no high one before it, so the name is not valid UTF-16.
  const WCHAR_T broken[] = {'O', 'p', 0xDC00, 0};
  EXPECT_EQ(c.FindMethod(nullptr), -1);
  EXPECT_EQ(c.FindMethod(broken), -1);
  EXPECT_EQ(c.FindProp(nullptr), -1);
  EXPECT_FALSE(c.GetPropVal(0, nullptr));
  EXPECT_FALSE(c.SetPropVal(0, nullptr));
  EXPECT_FALSE(c.GetParamDefValue(addin::kOpen, 0, nullptr));
  // The count claims one parameter while the array is null.
  EXPECT_FALSE(c.CallAsProc(addin::kOpen, nullptr, 1));
  c.SetLocale(nullptr);
  c.SetLocale(broken);
  // None of the calls above may leave an error code behind.
  EXPECT_EQ(till.lastError(), 0);
  EXPECT_FALSE(c.Init(nullptr)) << "no connection object";
  // Answers false for null but still drops the manager, which is why the next call finds no memory
  // for a name.
  EXPECT_FALSE(c.setMemManager(nullptr));
  EXPECT_EQ(c.GetMethodName(addin::kOpen, 0), nullptr) << "no manager now";
  // A valid locale is still accepted without a manager; the temporary string lives until the call
  // returns.
  c.SetLocale(testfiles::wide("en_US").c_str());
}
