#include "addin/method_table.h"

#include "addin/texts.h"

namespace addin {

namespace {
constexpr uint8_t p(int n) { return static_cast<uint8_t>(1u << n); }
constexpr Answer B = Answer::Bound;
using driver::Session;
using C = HostCall;

// Each binding reads the host parameters its operation takes, in parameter
// order, and answers with the operation's code and output.

Reply getDescription(Session& s, C& c) {
  const driver::DescriptionTexts texts{text(kTextDriverName), text(kTextDriverDescription)};
  return {0, c.setText(0, s.getDescription(texts))};
}

Reply getParameters(Session& s, C& c) {
  const xml::SettingsCaptions captions{text(kTextSettingsPage), text(kTextSettingsGroup),
                                       text(kTextSerialCaption), text(kTextIpCaption)};
  return {0, c.setText(0, s.getParameters(captions))};
}

Reply openDevice(Session& s, C& c) {
  const driver::Result<bool> opened = s.openDevice([&](const std::string& id) { return c.setText(0, id); });
  return {opened.code, opened.code == 0 && opened.value};
}

constexpr Bind bindGetDescription = getDescription;
constexpr Bind bindGetParameters = getParameters;
constexpr Bind bindSetParameter = [](Session& s, C& c) {
  return Reply{0, s.setParameter(c.text(0), c.text(1))};
};
constexpr Bind bindOpenDevice = openDevice;
constexpr Bind bindCloseDevice = [](Session& s, C& c) { return c.answer(s.closeDevice(c.text(0))); };
constexpr Bind bindDeviceTest = [](Session& s, C& c) { return c.answer(s.deviceTest(), 0); };
constexpr Bind bindGetAdditionalActions = [](Session& s, C& c) {
  return Reply{0, c.setText(0, s.getAdditionalActions())};
};
constexpr Bind bindDoAdditionalAction = [](Session&, C&) { return Reply{0, false}; };
constexpr Bind bindGetDataKKT = [](Session& s, C& c) { return c.answer(s.getDataKKT(c.text(0)), 1); };
constexpr Bind bindOperationFN = [](Session& s, C& c) {
  return c.answer(s.operationFDrive(c.text(0), c.whole(1), c.document(2)));
};
constexpr Bind bindOpenShift = [](Session& s, C& c) {
  return c.answer(s.openShift(c.text(0), c.document(1)), 2);
};
constexpr Bind bindCloseShift = [](Session& s, C& c) {
  return c.answer(s.closeShift(c.text(0), c.document(1)), 2);
};
// Parameter 1 is not read: no request depends on it.
constexpr Bind bindProcessCheck = [](Session& s, C& c) {
  return c.answer(s.processCheck(c.text(0), c.document(2)), 3);
};
constexpr Bind bindProcessCorrectionCheck = [](Session& s, C& c) {
  return c.answer(s.processCorrectionCheck(c.text(0), c.document(1)), 2);
};
constexpr Bind bindPrintTextDocument = [](Session& s, C& c) {
  return c.answer(s.printTextDocument(c.text(0), c.document(1)));
};
constexpr Bind bindCashInOutcome = [](Session& s, C& c) {
  return c.answer(s.cashInOutcome(c.text(0), c.document(1), c.amount(2)));
};
constexpr Bind bindPrintXReport = [](Session& s, C& c) { return c.answer(s.printXReport(c.text(0))); };
// The operation parameters (parameter 1) of the two status reports are not read.
constexpr Bind bindGetCurrentStatus = [](Session& s, C& c) {
  return c.answer(s.getCurrentStatus(c.text(0)), 2);
};
constexpr Bind bindReportCurrentStatusOfSettlements = [](Session& s, C& c) {
  return c.answer(s.reportCurrentStatusOfSettlements(c.text(0)), 2);
};
constexpr Bind bindGetLineLength = [](Session& s, C& c) { return c.answer(s.getLineLength(c.text(0)), 1); };
}  // namespace

const std::array<MethodRow, kMethodCount> methodTable = {{
    {"GetInterfaceRevision", "ПолучитьРевизиюИнтерфейса", 0, 0, Answer::Revision, false, nullptr},
    {"GetDescription", "ПолучитьОписание", 1, p(0), B, false, bindGetDescription},
    {"GetLastError", "ПолучитьОшибку", 1, p(0), Answer::LastError, false, nullptr},
    {"GetParameters", "ПолучитьПараметры", 1, p(0), B, false, bindGetParameters},
    {"SetParameter", "УстановитьПараметр", 2, 0, B, false, bindSetParameter},
    {"Open", "Подключить", 1, p(0), B, true, bindOpenDevice},
    {"Close", "Отключить", 1, 0, B, true, bindCloseDevice},
    {"DeviceTest", "ТестУстройства", 2, p(0), B, true, bindDeviceTest},
    {"GetAdditionalActions", "ПолучитьДополнительныеДействия", 1, p(0), B, false,
     bindGetAdditionalActions},
    {"DoAdditionalAction", "ВыполнитьДополнительноеДействие", 1, 0, B, false,
     bindDoAdditionalAction},
    {"GetDataKKT", "ПолучитьПараметрыККТ", 2, p(1), B, true, bindGetDataKKT},
    {"OperationFN", "ОперацияФН", 3, 0, B, true, bindOperationFN},
    {"OpenShift", "ОткрытьСмену", 3, p(2), B, true, bindOpenShift},
    {"CloseShift", "ЗакрытьСмену", 3, p(2), B, true, bindCloseShift},
    {"ProcessCheck", "СформироватьЧек", 4, p(3), B, true, bindProcessCheck},
    {"ProcessCorrectionCheck", "СформироватьЧекКоррекции", 3, p(2), B, true,
     bindProcessCorrectionCheck},
    {"PrintTextDocument", "НапечататьТекстовыйДокумент", 2, 0, B, true,
     bindPrintTextDocument},
    {"CashInOutcome", "НапечататьЧекВнесенияВыемки", 3, 0, B, true,
     bindCashInOutcome},
    {"PrintXReport", "НапечататьОтчетБезГашения", 2, 0, B, true, bindPrintXReport},
    {"PrintCheckCopy", "НапечататьКопиюЧека", 2, 0, Answer::Refused, false, nullptr},
    {"GetCurrentStatus", "ПолучитьТекущееСостояние", 3, p(2), B, true, bindGetCurrentStatus},
    {"ReportCurrentStatusOfSettlements", "ОтчетОТекущемСостоянииРасчетов", 3, p(2), B, true,
     bindReportCurrentStatusOfSettlements},
    {"OpenCashDrawer", "ОткрытьДенежныйЯщик", 1, 0, Answer::Unsupported, true, nullptr},
    {"GetLineLength", "ПолучитьШиринуСтроки", 2, p(1), B, true, bindGetLineLength},
}};

const MethodRow* methodRow(long number) {
  if (number < 0 || number >= kMethodCount) return nullptr;
  return &methodTable[static_cast<std::size_t>(number)];
}

}  // namespace addin
