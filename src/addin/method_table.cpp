#include "addin/method_table.h"

namespace addin {

namespace {
constexpr uint8_t p(int n) { return static_cast<uint8_t>(1u << n); }
constexpr Answer H = Answer::Handler;
}  // namespace

const std::array<MethodRow, kMethodCount> methodTable = {{
    {"GetInterfaceRevision", "ПолучитьРевизиюИнтерфейса", 0, 0, Answer::Revision, false},
    {"GetDescription", "ПолучитьОписание", 1, p(0), H, false},
    {"GetLastError", "ПолучитьОшибку", 1, p(0), Answer::LastError, false},
    {"GetParameters", "ПолучитьПараметры", 1, p(0), H, false},
    {"SetParameter", "УстановитьПараметр", 2, 0, H, false},
    {"Open", "Подключить", 1, p(0), H, true},
    {"Close", "Отключить", 1, 0, H, true},
    {"DeviceTest", "ТестУстройства", 2, p(0), H, true},
    {"GetAdditionalActions", "ПолучитьДополнительныеДействия", 1, p(0), H, false},
    {"DoAdditionalAction", "ВыполнитьДополнительноеДействие", 1, 0, H, false},
    {"GetDataKKT", "ПолучитьПараметрыККТ", 2, p(1), H, true},
    {"OperationFN", "ОперацияФН", 3, 0, H, true},
    {"OpenShift", "ОткрытьСмену", 3, p(2), H, true},
    {"CloseShift", "ЗакрытьСмену", 3, p(2), H, true},
    {"ProcessCheck", "СформироватьЧек", 4, p(3), H, true},
    {"ProcessCorrectionCheck", "СформироватьЧекКоррекции", 3, p(2), H, true},
    {"PrintTextDocument", "НапечататьТекстовыйДокумент", 2, 0, H, true},
    {"CashInOutcome", "НапечататьЧекВнесенияВыемки", 3, 0, H, true},
    {"PrintXReport", "НапечататьОтчетБезГашения", 2, 0, H, true},
    {"PrintCheckCopy", "НапечататьКопиюЧека", 2, 0, Answer::Refused, false},
    {"GetCurrentStatus", "ПолучитьТекущееСостояние", 3, p(2), H, true},
    {"ReportCurrentStatusOfSettlements", "ОтчетОТекущемСостоянииРасчетов", 3, p(2), H, true},
    {"OpenCashDrawer", "ОткрытьДенежныйЯщик", 1, 0, Answer::Unsupported, true},
    {"GetLineLength", "ПолучитьШиринуСтроки", 2, p(1), H, true},
}};

const MethodRow* methodRow(long number) {
  if (number < 0 || number >= kMethodCount) return nullptr;
  return &methodTable[static_cast<std::size_t>(number)];
}

}  // namespace addin
