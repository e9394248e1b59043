#include "addin/addin_zelvar.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "addin/call_record.h"
#include "addin/host_values.h"
#include "addin/method_table.h"
#include "addin/texts.h"
#include "codes/result_codes.h"
#include "driver/device_operations.h"
#include "zlog/log.h"

namespace {
constexpr long kComponentInfo = 2000;
constexpr const char* kExtensionName = "Zelvar";

// Every slot catches everything: nothing may unwind into the host. What the
// call logged is in the file when it returns.
template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
  // Holds the failure value from the start, so a body that throws leaves it as the answer.
  Result result = failure;
  try {
    result = body();
  } catch (...) {
  }
  zlog::flush();
  return result;
}
}  // namespace

class AddInZelvar::OneCall {
 public:
  explicit OneCall(AddInZelvar& component) : owner(component.callOwner) {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load() == self) {
      ZLOG_AS("AddInZelvar::serialised", "a call from inside a running call is refused");
      return;
    }
    held = std::unique_lock<std::mutex>(component.callLock);
    owner.store(self);
  }
  ~OneCall() {
    if (held) owner.store(std::thread::id());
  }
  OneCall(const OneCall&) = delete;
  OneCall& operator=(const OneCall&) = delete;
  bool entered() const { return held.owns_lock(); }

 private:
  std::atomic<std::thread::id>& owner;
  std::unique_lock<std::mutex> held;
};

template <typename Result, typename Body>
Result AddInZelvar::serialised(Result failure, Body&& body) noexcept {
  return guarded(failure, [&]() -> Result {
    const OneCall call(*this);
    if (!call.entered()) return failure;
    return body();
  });
}

// The code is set before the log is tried, so it stands even when writing the record throws.
// Clearing the notice keeps an earlier receipt's fate out of this error's description.
void AddInZelvar::failedByException(const char* what) noexcept {
  resultCode = codes::kUnknownError;
  resultNotice = {};
  try {
    ZLOG_AS("AddInZelvar::CallAsFunc", "exception: ", what);
  } catch (...) {
  }
}

bool AddInZelvar::setMemManager(void* memory) {
  return serialised(false, [&] {
    // A null pointer is stored too and answers false; the slots that need host memory then refuse.
    memoryManager = static_cast<IMemoryManager*>(memory);
    return memoryManager != nullptr;
  });
}

bool AddInZelvar::Init(void* hostConnection) {
  return serialised(false, [&] { return initialise(hostConnection); });
}

long AddInZelvar::GetInfo() { return kComponentInfo; }

// The host is done with the component: a device still open is left as Close leaves it.
void AddInZelvar::Done() {
  serialised(0, [&] {
    driver::leaveOpenDevice(device);
    return 0;
  });
}

bool AddInZelvar::RegisterExtensionAs(WCHAR_T** extensionName) {
  return serialised(false, [&] {
    if (!extensionName) return false;
    // The host reads the name whenever the answer is true: without memory
    // for it, the answer is false.
    WCHAR_T* block = addin::allocHostText(memoryManager, kExtensionName);
    if (!block) return false;
    *extensionName = block;
    return true;
  });
}

// The component has no properties: the count is 0, a search finds nothing and the other property
// slots refuse whatever number they get.
long AddInZelvar::GetNProps() { return 0; }
long AddInZelvar::FindProp(const WCHAR_T*) { return -1; }
const WCHAR_T* AddInZelvar::GetPropName(long, long) { return nullptr; }
bool AddInZelvar::GetPropVal(const long, tVariant*) { return false; }
bool AddInZelvar::SetPropVal(const long, tVariant*) { return false; }
bool AddInZelvar::IsPropReadable(const long) { return false; }
bool AddInZelvar::IsPropWritable(const long) { return false; }

long AddInZelvar::GetNMethods() { return addin::kMethodCount; }

long AddInZelvar::FindMethod(const WCHAR_T* name) {
  return guarded(-1L, [&] {
    const std::optional<std::string> wanted = addin::toUtf8(name);
    if (!wanted) return -1L;  // no method has a name that is not text
    for (long i = 0; i < addin::kMethodCount; ++i) {
      const addin::MethodRow& row = addin::methodTable[static_cast<size_t>(i)];
      if (*wanted == row.english || *wanted == row.russian) return i;
    }
    return -1L;
  });
}

const WCHAR_T* AddInZelvar::GetMethodName(const long number, const long alias) {
  return serialised(static_cast<const WCHAR_T*>(nullptr), [&]() -> const WCHAR_T* {
    const addin::MethodRow* row = addin::methodRow(number);
    // Alias 0 is the English name and 1 the Russian one; any other alias, or an unknown number,
    // gives null.
    if (!row || (alias != 0 && alias != 1)) return nullptr;
    return addin::allocHostText(memoryManager, alias == 0 ? row->english : row->russian);
  });
}

long AddInZelvar::GetNParams(const long number) {
  const addin::MethodRow* row = addin::methodRow(number);
  // An unknown number answers 0, as a method without parameters does; HasRetVal tells the two
  // apart.
  return row ? row->params : 0;
}

bool AddInZelvar::GetParamDefValue(const long, const long, tVariant*) { return false; }

bool AddInZelvar::HasRetVal(const long number) { return addin::methodRow(number) != nullptr; }

bool AddInZelvar::CallAsProc(const long, tVariant*, const long) { return false; }

// Written out rather than through serialised(): the host's stack into the
// device library stays short to read.
bool AddInZelvar::CallAsFunc(const long number, tVariant* result, tVariant* params, const long count) {
  bool returned = false;
  try {
    const OneCall call(*this);
    if (call.entered()) {
      const auto started = std::chrono::steady_clock::now();
      bool answered = false;
      try {
        answered = dispatch(number, result, params, count);
      } catch (const std::exception& e) {
        failedByException(e.what());
      } catch (...) {
        failedByException("not a standard exception");
      }
      // A number or a boolean true: what the host reads as the call's success.
      const bool value = answered && result && (result->vt != VTYPE_BOOL || result->bVal);
      const auto took =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
      addin::logCallEnd(number, value, resultCode, took.count());
      returned = answered;
    }
  } catch (...) {
  }
  zlog::flush();
  return returned;
}

void AddInZelvar::SetLocale(const WCHAR_T* locale) {
  // Only the language: the C run-time locale belongs to the host's process,
  // and every number the driver reads or writes is locale-free.
  guarded(0, [&] {
    // "ru" and "ru_RU" select Russian; null, "en" and "RU" do not. The second character is read
    // only after an 'r', so an empty text is not read past its end.
    const bool russian = locale && locale[0] == WCHAR_T('r') && locale[1] == WCHAR_T('u');
    addin::selectLanguage(russian);
    return 0;
  });
}
