/*
 * Holds the sample XML documents and a table of device method calls, so a test can loop over the
 * rows instead of spelling out each method. Arguments such as deviceId() and out() are only
 * markers; RegisterFixture::call puts in the current identifier or a stale empty value when the
 * call is made. The three booleans say which register a test has to prepare, and the columns after
 * them name emulator calls by export. The table is built on the first call and is const, so tests
 * share it.
 */
#include "method_scenarios.h"

// The amounts agree with each other: 2 x 45.50 = 91, the tax contained in it at 10 percent is 91 x
// 10 / 110 = 8.27, and 100 in cash covers the 91. Keep them in step when changing a price or
// quantity.
const char* const kReceipt =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\">"
    "<AgentData AgentOperation=\"Оплата\" AgentPhone=\"+79001234567\"/></Parameters><Positions>"
    "<TextString Text=\"Добро пожаловать\"/>"
    "<FiscalString Name=\"Хлеб\" Quantity=\"2\" PriceWithDiscount=\"45.50\" AmountWithDiscount=\"91\" "
    "DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"8.27\" PaymentMethod=\"4\" "
    "CalculationSubject=\"1\"/><Barcode Type=\"EAN13\" Value=\"4601234567893\"/></Positions>"
    "<Payments Cash=\"100\" ElectronicPayment=\"0\" PrePayment=\"0\" PostPayment=\"0\" "
    "Barter=\"0\"/></CheckPackage>";
// One unit at 45 contains 45 x 10 / 110 = 4.09 of tax, and here the cash equals the total exactly.
const char* const kCorrection =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\">"
    "<CorrectionData Type=\"0\" Description=\"Сбой\" Date=\"2026-12-20T10:00:00\" "
    "Number=\"7\"/></Parameters><Positions><FiscalString Name=\"Хлеб\" Quantity=\"1\" "
    "PriceWithDiscount=\"45\" AmountWithDiscount=\"45\" DiscountAmount=\"0\" Department=\"1\" "
    "VATRate=\"10\" VATAmount=\"4.09\" PaymentMethod=\"4\" CalculationSubject=\"1\"/></Positions>"
    "<Payments Cash=\"45\"/></CheckPackage>";
// Has no FiscalString and no Payments; its row names neither an opening task nor a call that
// changes the register.
const char* const kTextDocument =
    "<Document><Positions><TextString Text=\"Спасибо за покупку\"/>"
    "<Barcode Type=\"QR\" Value=\"https://example.org/check\"/></Positions></Document>";

// Wrapped in InputParameters, while the root of kRegistration is Parameters itself. Of the
// OperationFN rows only the archive one takes it.
const char* const kOperation =
    "<InputParameters><Parameters CashierName=\"Кассир\" CashierINN=\"500100732259\"/>"
    "</InputParameters>";
// Serves OperationFN types 1 and 2, whose rows differ only in name, type and whether the register
// is already registered.
const char* const kRegistration =
    "<Parameters KKTNumber=\"0000000001012345\" CompanyName=\"ООО Ромашка\" INN=\"7701234567\" "
    "SaleAddress=\"Москва\" SaleLocation=\"Магазин\" TaxationSystems=\"0\" CashierName=\"Кассир\" "
    "RegistrationReasonCode=\"4\" IsOnlineOnly=\"true\"/>";

const std::vector<Scenario>& scenarios() {
  // Columns match by position, so swapping two booleans or the two strings still compiles. In the
  // CashInOutcome row open_doc is the document and close_doc the work; OpenShift has null first
  // because its one task is the work itself. A row that stops after the clean-up list gets an
  // empty ignored list.
  static const std::vector<Scenario> rows = {
      // name, method, arguments, fiscal, shift open, device open, document, work, clean-up
      {"Open", addin::kOpen, {out()}, true, true, false, nullptr, nullptr, {"zelvar3_close"}},
      {"Close", addin::kClose, {deviceId()}, true, true, true, nullptr, nullptr, {}},
      {"DeviceTest", addin::kDeviceTest, {out(), out()}, true, true, false, nullptr, nullptr,
       {"zelvar3_close"}},
      {"PrintXReport", addin::kPrintXReport, {deviceId(), text("")}, true, true, true, nullptr,
       nullptr, {}},
      {"GetLineLength", addin::kGetLineLength, {deviceId(), out()}, true, true, true, nullptr,
       nullptr, {}},
      {"GetDataKKT", addin::kGetDataKKT, {deviceId(), out()}, true, true, true, nullptr, nullptr, {}},
      {"OperationFN registration", addin::kOperationFN,
       {deviceId(), whole(1), text(kRegistration)}, false, false, true, nullptr,
       "zelvar3_fremu_registration", {}},
      {"OperationFN change", addin::kOperationFN, {deviceId(), whole(2), text(kRegistration)}, true,
       false, true, nullptr, "zelvar3_fremu_registration", {}},
      {"OperationFN archive", addin::kOperationFN, {deviceId(), whole(3), text(kOperation)}, true,
       false, true, nullptr, "zelvar3_fremu_close_archive", {}},
      // The register's last document is read before a task that prints one
      // by itself, and after it when its end is not confirmed; the read
      // before only tells the fate of a lost answer.
      {"OpenShift", addin::kOpenShift, {deviceId(), text(kOperation), out()}, true, false, true,
       nullptr, "zelvar3_fremu_open_shift", {"zelvar3_get_fdstate"}, {"zelvar3_get_fdstate"}},
      {"CloseShift", addin::kCloseShift, {deviceId(), text(kOperation), out()}, true, true, true,
       nullptr, "zelvar3_fremu_close_shift", {"zelvar3_get_fdstate"}, {"zelvar3_get_fdstate"}},
      // A document's is read just after its opening, and before the cancel of
      // one whose close is not confirmed; an opening refused with 14 reads the
      // register's state (another client's document in the way?).
      {"CashInOutcome deposit", addin::kCashInOutcome, {deviceId(), text(kOperation), amount(500)},
       true, true, true, "zelvar3_fremu_open_doc", "zelvar3_fremu_close_doc", {"zelvar3_get_fdstate", "zelvar3_get_state"},
       {"zelvar3_get_fdstate"}},
      {"GetCurrentStatus", addin::kGetCurrentStatus, {deviceId(), text(kOperation), out()}, true,
       true, true, nullptr, nullptr, {}},
      {"ReportCurrentStatusOfSettlements", addin::kReportCurrentStatusOfSettlements,
       {deviceId(), text(kOperation), out()}, true, true, true, nullptr,
       "zelvar3_fremu_report_state", {"zelvar3_get_fdstate"}, {"zelvar3_get_fdstate"}},
      {"ProcessCheck", addin::kProcessCheck, {deviceId(), text(""), text(kReceipt), out()}, true,
       true, true, "zelvar3_fremu_open_doc", "zelvar3_fremu_close_doc", {"zelvar3_get_fdstate", "zelvar3_get_state"},
       {"zelvar3_get_fdstate"}},
      {"ProcessCorrectionCheck", addin::kProcessCorrectionCheck,
       {deviceId(), text(kCorrection), out()}, true, true, true, "zelvar3_fremu_open_doc",
       "zelvar3_fremu_close_doc", {"zelvar3_get_fdstate", "zelvar3_get_state"}, {"zelvar3_get_fdstate"}},
      {"PrintTextDocument", addin::kPrintTextDocument, {deviceId(), text(kTextDocument)}, true,
       true, true, nullptr, nullptr, {}},
  };
  return rows;
}
