#pragma once
// The one component class the add-in offers.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "driver/connection.h"
#include "host/component_base.h"
#include "host/memory_manager.h"

class AddInZelvar final : public IComponentBase {
 public:
  static constexpr const char* zlogScope = "AddInZelvar";  // ZLOG: "AddInZelvar::<operation>"
  AddInZelvar();
  ~AddInZelvar();
  AddInZelvar(const AddInZelvar&) = delete;
  AddInZelvar& operator=(const AddInZelvar&) = delete;

  // IInitDoneBase
  bool ADDIN_API Init(void* connection) override;
  bool ADDIN_API setMemManager(void* memoryManager) override;
  long ADDIN_API GetInfo() override;
  void ADDIN_API Done() override;

  // ILanguageExtenderBase
  bool ADDIN_API RegisterExtensionAs(WCHAR_T** extensionName) override;
  long ADDIN_API GetNProps() override;
  long ADDIN_API FindProp(const WCHAR_T* name) override;
  const WCHAR_T* ADDIN_API GetPropName(long number, long alias) override;
  bool ADDIN_API GetPropVal(const long number, tVariant* value) override;
  bool ADDIN_API SetPropVal(const long number, tVariant* value) override;
  bool ADDIN_API IsPropReadable(const long number) override;
  bool ADDIN_API IsPropWritable(const long number) override;
  long ADDIN_API GetNMethods() override;
  long ADDIN_API FindMethod(const WCHAR_T* name) override;
  const WCHAR_T* ADDIN_API GetMethodName(const long number, const long alias) override;
  long ADDIN_API GetNParams(const long number) override;
  bool ADDIN_API GetParamDefValue(const long method, const long param, tVariant* value) override;
  bool ADDIN_API HasRetVal(const long number) override;
  bool ADDIN_API CallAsProc(const long number, tVariant* params, const long count) override;
  bool ADDIN_API CallAsFunc(const long number, tVariant* result, tVariant* params,
                            const long count) override;

  // LocaleBase
  void ADDIN_API SetLocale(const WCHAR_T* locale) override;

  int32_t lastResultCode() const { return resultCode; }

 private:
  // Init's work: the device library loaded (lifetime.cpp).
  bool initialise(void* hostConnection);
  // Dispatch (dispatch.cpp).
  bool dispatch(long number, tVariant* result, tVariant* params, long count);
  int32_t getLastError(tVariant* params);

  // The component's lock for one slot call, not taken when this thread
  // already holds it (a host that calls back from inside its memory manager
  // would otherwise wait for itself): the call is then refused.
  class OneCall;
  // Runs a slot's body under the component's lock; `failure` when it throws
  // or the lock is not taken.
  template <typename Result, typename Body>
  Result serialised(Result failure, Body&& body) noexcept;
  // An exception that reached the dispatch: code 5 and its text in the log.
  void failedByException(const char* what) noexcept;

  IMemoryManager* memoryManager = nullptr;
  // The device binding, the open connection and the settings.
  driver::Connection device;
  // Kept by the component alone: each reply's code for the methods that set
  // one, 5 for an exception (dispatch.cpp, addin_zelvar.cpp).
  int32_t resultCode = 0;
  // What became of a receipt whose close the register did not confirm, kept
  // with the code; GetLastError's description tells it.
  codes::DocumentNotice resultNotice{};
  // One call at a time per component; destruction waits for a running call.
  std::mutex callLock;
  // The thread inside a call, while one runs.
  std::atomic<std::thread::id> callOwner{};
};
