#pragma once
// The 24 host methods: names in both languages, argument counts, the
// parameter each writes, and how the dispatch answers each.
#include <array>
#include <cstddef>
#include <cstdint>

#include "addin/host_call.h"
#include "driver/connection.h"

// X(English name, also the identifier k<name>; Russian name (UTF-8);
//   parameter count; the parameter the method writes its output into, or
//   none; how the dispatch answers; whether the reply's code becomes the
//   result code; binding, a function of method_table.cpp or null for the rows
//   the dispatch answers itself; the package the operation logs whole,
//   logs(parameter, context), or noPackage), in the order of the method
//   numbers.
#define ADDIN_METHODS(X)                                                                                               \
  X(GetInterfaceRevision, "ПолучитьРевизиюИнтерфейса", 0, none, Revision, false, nullptr, noPackage)                   \
  X(GetDescription, "ПолучитьОписание", 1, 0, Bound, false, getDescription, noPackage)                                 \
  X(GetLastError, "ПолучитьОшибку", 1, 0, LastError, false, nullptr, noPackage)                                        \
  X(GetParameters, "ПолучитьПараметры", 1, 0, Bound, false, getParameters, noPackage)                                  \
  X(SetParameter, "УстановитьПараметр", 2, none, Bound, false, setParameter, noPackage)                                \
  X(Open, "Подключить", 1, 0, Bound, true, openDevice, noPackage)                                                      \
  X(Close, "Отключить", 1, none, Bound, true, closeDevice, noPackage)                                                  \
  X(DeviceTest, "ТестУстройства", 2, 0, Bound, true, deviceTest, noPackage)                                            \
  X(GetAdditionalActions, "ПолучитьДополнительныеДействия", 1, 0, Bound, false, getAdditionalActions, noPackage)       \
  X(DoAdditionalAction, "ВыполнитьДополнительноеДействие", 1, none, Bound, false, doAdditionalAction, noPackage)       \
  X(GetDataKKT, "ПолучитьПараметрыККТ", 2, 1, Bound, true, getDataKKT, noPackage)                                      \
  X(OperationFN, "ОперацияФН", 3, none, Bound, true, operationFN, noPackage)                                           \
  X(OpenShift, "ОткрытьСмену", 3, 2, Bound, true, openShift, noPackage)                                                \
  X(CloseShift, "ЗакрытьСмену", 3, 2, Bound, true, closeShift, noPackage)                                              \
  X(ProcessCheck, "СформироватьЧек", 4, 3, Bound, true, processCheck, logs(2, "AddInZelvar::processCheck"))            \
  X(ProcessCorrectionCheck, "СформироватьЧекКоррекции", 3, 2, Bound, true, processCorrectionCheck, noPackage)          \
  X(PrintTextDocument, "НапечататьТекстовыйДокумент", 2, none, Bound, true, printTextDocument,                         \
    logs(1, "AddInZelvar::printTextDocument"))                                                                         \
  X(CashInOutcome, "НапечататьЧекВнесенияВыемки", 3, none, Bound, true, cashInOutcome, noPackage)                      \
  X(PrintXReport, "НапечататьОтчетБезГашения", 2, none, Bound, true, printXReport, noPackage)                          \
  X(PrintCheckCopy, "НапечататьКопиюЧека", 2, none, Refused, false, nullptr, noPackage)                                \
  X(GetCurrentStatus, "ПолучитьТекущееСостояние", 3, 2, Bound, true, getCurrentStatus, noPackage)                      \
  X(ReportCurrentStatusOfSettlements, "ОтчетОТекущемСостоянииРасчетов", 3, 2, Bound, true,                             \
    reportCurrentStatusOfSettlements, noPackage)                                                                       \
  X(OpenCashDrawer, "ОткрытьДенежныйЯщик", 1, none, Unsupported, true, nullptr, noPackage)                             \
  X(GetLineLength, "ПолучитьШиринуСтроки", 2, 1, Bound, true, getLineLength, noPackage)

namespace addin {

#define ADDIN_METHOD_ID(id, russian, params, writes, answer, setsCode, bind, package) k##id,
enum MethodId : long { ADDIN_METHODS(ADDIN_METHOD_ID) kMethodCount };
#undef ADDIN_METHOD_ID

// How the dispatch answers a method.
enum class Answer : uint8_t {
  Revision,     // VTYPE_I4 3001, any argument count
  LastError,    // VTYPE_I4 result code, message into parameter 0
  Bound,        // VTYPE_BOOL from the operation the row binds
  Refused,      // the call fails, any argument count
  Unsupported,  // VTYPE_BOOL false with result code 4, any argument count
};

// Reads a method's parameters, runs its one driver operation and writes its
// output into the row's `writes` parameter; the parameter count is checked
// before.
using Bind = Reply (*)(driver::Connection& device, HostCall& call);

// The package a method's operation logs whole, as its first record: the
// parameter that holds it and the context of that record. The call's record
// of that argument names the context, and replay finds the text there.
struct LoggedPackage {
  long param;           // kWritesNone: the method logs no package
  const char* context;  // null when it logs none
};
constexpr LoggedPackage logs(long param, const char* context) { return {param, context}; }
constexpr LoggedPackage noPackage{kWritesNone, nullptr};

struct MethodRow {
  const char* english;
  const char* russian;  // UTF-8
  long params;
  long writes;          // the parameter the method writes its output into, or kWritesNone
  Answer answer;
  bool setsResultCode;  // the reply's code becomes the result code
  Bind bind;            // for Answer::Bound rows; null for the others
  LoggedPackage package;
};

extern const std::array<MethodRow, kMethodCount> methodTable;

// Row of a method number, or null outside 0..23.
const MethodRow* methodRow(long number);

}  // namespace addin
