#pragma once
// The one component class the add-in offers.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/component_base.h"
#include "host/memory_manager.h"
#include "platform/wide.h"

class ZelvarIntf;
class ZelvarResponseQuery;

class AddInZelvar final : public IComponentBase {
 public:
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

  // Handlers of the host methods, reached through the method table. Each
  // takes the host's parameters, whose count the dispatch has checked.

  // Description and settings (driver/description_handlers.cpp).
  bool getDescription(tVariant* params);
  bool getParameters(tVariant* params);
  bool setParameter(tVariant* params);
  bool getAdditionalActions(tVariant* params);
  bool doAdditionalAction(tVariant* params);

  // Device sessions (driver/session_handlers.cpp).
  bool openDevice(tVariant* params);
  bool closeDevice(tVariant* params);
  bool deviceTest(tVariant* params);
  bool printXReport(tVariant* params);
  bool getLineLength(tVariant* params);

  // Registration data and fiscal-drive operations.
  bool getDataKKT(tVariant* params);
  bool operationFDrive(tVariant* params);

  // Shifts, cash and status reports.
  bool openShift(tVariant* params);
  bool closeShift(tVariant* params);
  bool cashInOutcome(tVariant* params);
  bool getCurrentStatus(tVariant* params);
  bool reportCurrentStatusOfSettlements(tVariant* params);

  // Receipts, correction receipts and text documents.
  bool processCheck(tVariant* params);
  bool processCorrectionCheck(tVariant* params);
  bool printTextDocument(tVariant* params);

 private:
  // Init's work: the device library loaded, the connection kept (lifetime.cpp).
  bool initialise(void* hostConnection);
  // Dispatch (dispatch.cpp).
  bool dispatch(long number, tVariant* result, tVariant* params, long count);
  int32_t getLastError(tVariant* params);

  // Exits fiscal mode on the open device and closes it (driver/session_handlers.cpp).
  void leaveOpenDevice();
  // Runs a slot's body under the component's lock; `failure` when it throws.
  template <typename Result, typename Body>
  Result serialised(Result failure, Body&& body) noexcept;
  // An exception that reached the dispatch: code 5 and its text in the log.
  void failedByException(const char* what) noexcept;

  // The steps every device handler shares (driver/device_calls.cpp).
  // Code 0, then 7 without a library.
  bool startDeviceCall();
  // The device identifier in parameter 0 names the open device; else code 3,
  // also when the parameter is not a text.
  bool checkDeviceId(const tVariant* params);
  // An XML document argument (addin::readDocumentText); code 9 when it is
  // not a text.
  bool readTextArg(const tVariant& param, std::string& out);
  // OpenShift's and CloseShift's start: the common steps, then the shift task
  // with the cashier of parameter 1; true when it succeeded and its answer read.
  using ShiftTask = int (ZelvarIntf::*)(std::int32_t, const std::string&, std::string*);
  bool runShiftTask(ShiftTask task, tVariant* params, std::optional<ZelvarResponseQuery>& answer);
  static std::string deviceIdOf(int32_t handle);
  bool deviceLoaded() const;
  bool setString(tVariant* param, const std::string& text);

  IMemoryManager* memoryManager = nullptr;
  void* connection = nullptr;
  std::unique_ptr<ZelvarIntf> intf;
  bool logEnabled = true;
  int32_t resultCode = 0;
  std::string driverVersion;
  platform::WideString logPath;
  std::string serialNumber;
  std::string ipAddress;
  int32_t deviceHandle = -1;
  // A document operation ended without a confirmed close or cancel: the
  // register may still hold its document open (driver/fiscal_document.h).
  bool documentUnsure = false;
  // One call at a time per component; destruction waits for a running call.
  std::mutex callLock;
};
