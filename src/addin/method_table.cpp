#include "addin/method_table.h"

#include "addin/addin_zelvar.h"

namespace addin {

namespace {
constexpr uint8_t p(int n) { return static_cast<uint8_t>(1u << n); }
constexpr Answer H = Answer::Handler;
using A = AddInZelvar;
}  // namespace

const std::array<MethodRow, kMethodCount> methodTable = {{
    {"GetInterfaceRevision", "ПолучитьРевизиюИнтерфейса", 0, 0, Answer::Revision, false, nullptr},
    {"GetDescription", "ПолучитьОписание", 1, p(0), H, false, &A::getDescription},
    {"GetLastError", "ПолучитьОшибку", 1, p(0), Answer::LastError, false, nullptr},
    {"GetParameters", "ПолучитьПараметры", 1, p(0), H, false, &A::getParameters},
    {"SetParameter", "УстановитьПараметр", 2, 0, H, false, &A::setParameter},
    {"Open", "Подключить", 1, p(0), H, true, &A::openDevice},
    {"Close", "Отключить", 1, 0, H, true, &A::closeDevice},
    {"DeviceTest", "ТестУстройства", 2, p(0), H, true, &A::deviceTest},
    {"GetAdditionalActions", "ПолучитьДополнительныеДействия", 1, p(0), H, false, &A::getAdditionalActions},
    {"DoAdditionalAction", "ВыполнитьДополнительноеДействие", 1, 0, H, false, &A::doAdditionalAction},
    {"GetDataKKT", "ПолучитьПараметрыККТ", 2, p(1), H, true, &A::getDataKKT},
    {"OperationFN", "ОперацияФН", 3, 0, H, true, &A::operationFDrive},
    {"OpenShift", "ОткрытьСмену", 3, p(2), H, true, &A::openShift},
    {"CloseShift", "ЗакрытьСмену", 3, p(2), H, true, &A::closeShift},
    {"ProcessCheck", "СформироватьЧек", 4, p(3), H, true, &A::processCheck},
    {"ProcessCorrectionCheck", "СформироватьЧекКоррекции", 3, p(2), H, true, &A::processCorrectionCheck},
    {"PrintTextDocument", "НапечататьТекстовыйДокумент", 2, 0, H, true, &A::printTextDocument},
    {"CashInOutcome", "НапечататьЧекВнесенияВыемки", 3, 0, H, true, &A::cashInOutcome},
    {"PrintXReport", "НапечататьОтчетБезГашения", 2, 0, H, true, &A::printXReport},
    {"PrintCheckCopy", "НапечататьКопиюЧека", 2, 0, Answer::Refused, false, nullptr},
    {"GetCurrentStatus", "ПолучитьТекущееСостояние", 3, p(2), H, true, &A::getCurrentStatus},
    {"ReportCurrentStatusOfSettlements", "ОтчетОТекущемСостоянииРасчетов", 3, p(2), H, true, &A::reportCurrentStatusOfSettlements},
    {"OpenCashDrawer", "ОткрытьДенежныйЯщик", 1, 0, Answer::Unsupported, true, nullptr},
    {"GetLineLength", "ПолучитьШиринуСтроки", 2, p(1), H, true, &A::getLineLength},
}};

const MethodRow* methodRow(long number) {
  if (number < 0 || number >= kMethodCount) return nullptr;
  return &methodTable[static_cast<std::size_t>(number)];
}

}  // namespace addin
