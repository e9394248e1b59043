#pragma once
// The host's methods as the host is told of them, by number: both names, the
// parameter count, the parameters each writes (bit n: parameter n) and
// whether parameter 0 is the device identifier. The suites that check the
// method list against the component take it from here; the others call the
// methods by the component's own numbers (addin::MethodId).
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

}  // namespace host_methods
