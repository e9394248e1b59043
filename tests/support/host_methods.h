#pragma once
// The host's methods as the host is told of them, by number: both names, the
// parameter count, the parameters each writes (bit n: parameter n) and
// whether parameter 0 is the device identifier. The suites that check the
// method list against the component take it from here. Every suite names a
// method by the component's own number (addin::k<name>); the checks below
// tie each of those numbers to the row here that has its name.
#include <cstddef>

#include "addin/method_table.h"

namespace host_methods {

struct Method {
  const char* english;
  const char* russian;
  long params;
  unsigned writes;
  bool takesId;
};

inline constexpr Method kMethods[24] = {
    {"GetInterfaceRevision", "ПолучитьРевизиюИнтерфейса", 0, 0, false},
    {"GetDescription", "ПолучитьОписание", 1, 1u << 0, false},
    {"GetLastError", "ПолучитьОшибку", 1, 1u << 0, false},
    {"GetParameters", "ПолучитьПараметры", 1, 1u << 0, false},
    {"SetParameter", "УстановитьПараметр", 2, 0, false},
    {"Open", "Подключить", 1, 1u << 0, false},
    {"Close", "Отключить", 1, 0, true},
    {"DeviceTest", "ТестУстройства", 2, 1u << 0, false},
    {"GetAdditionalActions", "ПолучитьДополнительныеДействия", 1, 1u << 0, false},
    {"DoAdditionalAction", "ВыполнитьДополнительноеДействие", 1, 0, false},
    {"GetDataKKT", "ПолучитьПараметрыККТ", 2, 1u << 1, true},
    {"OperationFN", "ОперацияФН", 3, 0, true},
    {"OpenShift", "ОткрытьСмену", 3, 1u << 2, true},
    {"CloseShift", "ЗакрытьСмену", 3, 1u << 2, true},
    {"ProcessCheck", "СформироватьЧек", 4, 1u << 3, true},
    {"ProcessCorrectionCheck", "СформироватьЧекКоррекции", 3, 1u << 2, true},
    {"PrintTextDocument", "НапечататьТекстовыйДокумент", 2, 0, true},
    {"CashInOutcome", "НапечататьЧекВнесенияВыемки", 3, 0, true},
    {"PrintXReport", "НапечататьОтчетБезГашения", 2, 0, true},
    {"PrintCheckCopy", "НапечататьКопиюЧека", 2, 0, false},
    {"GetCurrentStatus", "ПолучитьТекущееСостояние", 3, 1u << 2, true},
    {"ReportCurrentStatusOfSettlements", "ОтчетОТекущемСостоянииРасчетов", 3, 1u << 2, true},
    {"OpenCashDrawer", "ОткрытьДенежныйЯщик", 1, 0, false},
    {"GetLineLength", "ПолучитьШиринуСтроки", 2, 1u << 1, true},
};

constexpr bool sameName(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

static_assert(sizeof kMethods / sizeof kMethods[0] == std::size_t{addin::kMethodCount},
              "the component numbers as many methods as the host is told of");
#define HOST_METHODS_SAME_NUMBER(id, russian, params, writes, answer, setsCode, bind, package) \
  static_assert(sameName(kMethods[addin::k##id].english, #id), "addin::k" #id " numbers the host's " #id);
ADDIN_METHODS(HOST_METHODS_SAME_NUMBER)
#undef HOST_METHODS_SAME_NUMBER

}  // namespace host_methods
