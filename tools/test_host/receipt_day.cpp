// One shift at a till against the emulator: every kind of receipt, a
// correction and a text document, then the shift's closing counters checked
// against the receipts that were printed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks.h"
#include "host_kit/component.h"
#include "host_kit/emulator_control.h"
#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/till.h"
#include "host_kit/utf.h"
#include "host_kit/variant.h"
#include "installation.h"
#include "scenarios.h"
#include "system.h"

namespace th {

using namespace host_kit;

namespace {

constexpr const char* kSerial = "0012345678";
constexpr const char* kCashier =
    R"(<InputParameters><Parameters CashierName="Иванов И.И." CashierINN="500100732259"/></InputParameters>)";

std::string yes(bool v) { return v ? "true" : "false"; }

// Joins ready-made XML: positions are whole elements, payments only attributes such as Cash="150".
// Nothing is escaped, so callers must pass text that is valid as it stands.
std::string package(const std::string& parameters, const std::string& positions, const std::string& payments) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CheckPackage>" + parameters + "<Positions>" + positions +
         "</Positions><Payments " + payments + "/></CheckPackage>";
}

// extra goes inside the opening tag as attributes, children between the tags as elements; position
// follows the same scheme.
std::string parameters(int operationType, const std::string& extra = "", const std::string& children = "") {
  return "<Parameters CashierName=\"Иванов И.И.\" CashierInn=\"500100732259\" OperationType=\"" +
         std::to_string(operationType) + "\" TaxationSystem=\"0\" " + extra + ">" + children + "</Parameters>";
}

std::string position(const std::string& name, const std::string& quantity, const std::string& price,
                     const std::string& vat, const std::string& extra = "", const std::string& children = "") {
  return "<FiscalString Name=\"" + name + "\" Quantity=\"" + quantity + "\" PriceWithDiscount=\"" + price +
         "\" VATRate=\"" + vat + "\" PaymentMethod=\"4\" CalculationSubject=\"1\" " + extra + ">" + children +
         "</FiscalString>";
}

// An attribute's value in a document text; empty when it is not there.
std::string attribute(const std::string& xml, const std::string& name, size_t from = 0) {
  // The leading space makes the name match as a whole: a search for CheckCount passes over
  // CorrectionCheckCount.
  const std::string key = " " + name + "=\"";
  const size_t at = xml.find(key, from);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  // Takes everything up to the next quote, so ShiftState="2" yields 2. Entities in the value stay
  // undecoded.
  return xml.substr(start, xml.find('"', start) - start);
}

// A real attribute in whole hundredths, as the host would book it.
long long hundredths(const std::string& value) {
  // Text without a number, such as an absent attribute, reads as 0.
  const double v = std::strtod(value.c_str(), nullptr);
  // Adds a half away from zero before the cast cuts off the fraction. A product that lands just
  // under 59980 for "599.80" still becomes 59980, and "-89.90" becomes -8990.
  return static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5));
}

// What the walk expects one of the register's counters to hold, kept in whole numbers so that
// totals compare exactly.
struct Booked {
  long long count = 0;
  long long total = 0;  // hundredths
};

}  // namespace

// Keeps its own books while it prints and compares them with the register's at the close of the
// shift. A failed load of the emulator or the add-in ends the walk; later failures are recorded
// and the walk goes on.
void walkReceiptDay(const SessionOptions& o, Checks& c) {
  Installation inst{getEnvironment("PROGRAMDATA")};
  const std::string emulator = nativePath(o.emulator);
  inst.setDeviceLibrary(emulator);
  const std::string logPath = o.logPath.empty() ? inst.defaultLogPath() : nativePath(o.logPath);
  inst.setLog(logPath, true);
  // The log may hold earlier runs; its size now marks where this run's records begin.
  const size_t logStart = fileSize(logPath);

  EmulatorControl emu;
  if (!loadEmulator(emu, emulator, std::string("{\"serial\":\"") + kSerial + "\",\"time\":1766397600,\"task_polls\":1}", c)) return;
  Library lib;
  if (!loadAddin(lib, nativePath(o.addin), c)) return;
  MemoryManager memory;
  Till till(lib, memory);
  int connection = 0;
  c.expect(till.component().init(&connection), "Init(connection)", "true");

  c.section("open the register and the shift");
  for (const auto& setting : {std::pair<std::string, std::string>{"Serial", kSerial}, {"Ipaddr", "127.0.0.1"}}) {
    std::vector<Variant> p = {till.text(setting.first), till.text(setting.second)};
    c.expect(till.call(u"SetParameter", p), "SetParameter(" + setting.first + ")", "true");
  }
  {
    const bool ok = till.open();
    // rfind from position 0 can match only at the start, so this tests the prefix.
    c.expect(ok && till.deviceId().rfind("zelvar", 0) == 0, "Open", yes(ok) + ", " + quoted(till.deviceId()));
  }
  std::string output;
  bool ok = till.withOutput(u"OpenShift", {kCashier}, output);
  c.expect(ok && attribute(output, "ShiftState") == "2", "OpenShift", yes(ok) + ", " + output);

  // Each receipt: what it books on the register's counters.
  Booked sales, salesReturn, buys, buysReturn, corrections;
  // Follows cash alone: the sale paid by card adds its 9999 to the sales counter and 0 here.
  long long drawer = 0;  // hundredths of cash in the drawer
  unsigned previousCheck = 0;
  // Prints one receipt, checks its answer and books it on the given counter. total is positive for
  // returns too, as they have counters of their own; cash carries the sign, negative when money
  // leaves the drawer. The result document is returned for the caller to show.
  auto receipt = [&](const char* what, const std::string& text, Booked& counter, long long total, long long cash,
                     bool correction = false) {
    std::string out;
    // ProcessCheck takes an empty text ahead of the package; ProcessCorrectionCheck takes the
    // package alone.
    const bool done = correction ? till.withOutput(u"ProcessCorrectionCheck", {text}, out)
                                 : till.withOutput(u"ProcessCheck", {"", text}, out);
    // A missing CheckNumber reads as 0, which is not above previousCheck and so fails the check.
    // Numbers must rise from receipt to receipt but need not be consecutive.
    const unsigned number = static_cast<unsigned>(std::strtoul(attribute(out, "CheckNumber").c_str(), nullptr, 10));
    const bool numbered = number > previousCheck && !attribute(out, "FiscalSign").empty() &&
                          !attribute(out, "DateTime").empty() && attribute(out, "ShiftNumber") == "1";
    c.expect(done && numbered, what, yes(done) + ", code " + std::to_string(till.lastError()) + ", " + out);
    // A refused receipt is not booked, so it does not also upset the comparison of the counters at
    // the end.
    if (!done) return out;
    previousCheck = number;
    ++counter.count;
    counter.total += total;
    drawer += cash;
    return out;
  };

  c.section("receipts");
  // Empties the tape so that the copy taken after the first sale holds that sale alone.
  emu.clearTape();
  const std::string first = receipt(
      "sale: 3 x 33.33 less 0.01 = 99.99 paid exactly by card, text lines, EAN-13 and QR",
      package(parameters(1, "CustomerEmail=\"buyer@example.test\""),
              R"(<TextString Text="Добро пожаловать!"/>)" +
                  position("Чай зелёный", "3", "33.33", "20",
                           R"(DiscountAmount="0.01" AmountWithDiscount="99.99" VATAmount="16.67")") +
                  R"(<Barcode Type="EAN13" Value="4600000000008"/><Barcode Type="QR" Value="https://example.test/r/1"/>)"
                  R"(<TextString Text="Спасибо за покупку"/>)",
              R"(ElectronicPayment="99.99")"),
      sales, 9999, 0);
  // Copied into a string now, before the next receipts add to the tape.
  const std::string firstTape = emu.tape();
  // 2 x 89.90 + 420 = 599.80. The drawer gains 59980 and not the 60000 handed over, because 0.20
  // goes back as change.
  receipt("sale: 599.80 paid 600.00 cash, change 0.20; a receipt agent and a position's supplier",
          package(parameters(1, "AgentType=\"3\"", R"(<AgentData AgentPhone="+79990000001" PaymentProcessorPhone="+79990000002"/>)"),
                  position("Кофе", "2", "89.90", "10", R"(VATAmount="16.35")") +
                      position("Чайник", "1", "420", "20", R"(VATAmount="70" CalculationAgent="5")",
                               R"(<VendorData VendorName="ООО Поставщик" VendorINN="7701234567" VendorPhone="+74950000000"/>)"),
                  R"(Cash="600")"),
          sales, 59980, 59980);
  // The return counter grows by 8990 while the drawer loses the same amount.
  receipt("sale return: 89.90 cash", package(parameters(2), position("Кофе", "1", "89.90", "10"), R"(Cash="89.90")"),
          salesReturn, 8990, -8990);
  {
    // The amount travels as a real number, 1000.0, and is booked as 100000 hundredths. It moves
    // the drawer but is no receipt, so no counter changes.
    std::vector<Variant> p = {till.text(till.deviceId()), till.text(kCashier), Variant()};
    p[2].vt() = kR8;
    p[2].r8() = 1000.0;
    const bool deposited = till.call(u"CashInOutcome", p);
    c.expect(deposited, "CashInOutcome(1000.00)", yes(deposited) + ", code " + std::to_string(till.lastError()));
    if (deposited) drawer += 100000;
  }
  // The till pays for a purchase, so cash leaves the drawer; the purchase return below brings 5000
  // back.
  receipt("purchase: 150.00 cash", package(parameters(3), position("Лом", "1", "150", "none"), R"(Cash="150")"), buys,
          15000, -15000);
  receipt("purchase return: 50.00 cash",
          package(parameters(4), position("Лом", "1", "50", "none"), R"(Cash="50")"), buysReturn, 5000, 5000);
  // Has operation type 1 like a sale but is booked apart, because the closing report counts
  // corrections separately within each type.
  receipt("sale correction: 10.00 cash",
          package(parameters(1, "", R"(<CorrectionData Type="0" Description="не пробит чек" Date="2025-12-21T18:00:00" Number="7"/>)"),
                  position("Вода", "1", "10", "20", R"(VATAmount="1.67")"), R"(Cash="10")"),
          corrections, 1000, 1000, true);

  c.section("text document");
  // The first sale printed the same EAN-13 value, so without this the search below could find the
  // old one.
  emu.clearTape();
  {
    std::vector<Variant> p = {till.text(till.deviceId()),
                              till.text(R"(<Document><Positions><TextString Text="Акция недели"/>)"
                                        R"(<Barcode Type="EAN13" Value="4600000000008"/><Barcode Type="QR" Value="https://example.test/a"/>)"
                                        R"(</Positions></Document>)")};
    const bool printed = till.call(u"PrintTextDocument", p);
    const std::string tape = emu.tape();
    c.expect(printed && tape.find("Акция недели") != std::string::npos && tape.find("4600000000008") != std::string::npos,
             "PrintTextDocument(3 lines)", yes(printed) + ", code " + std::to_string(till.lastError()));
  }

  c.section("close the shift");
  ok = till.withOutput(u"CloseShift", {kCashier}, output);
  c.expect(ok, "CloseShift", yes(ok) + ", " + output);
  // Pairs each element of the closing report with the books. Booked() stands for no corrections
  // expected; these temporaries live as long as the array, because its reference members are bound
  // in brace initialisation. For type 1 the books hold 2 sales of 9999 + 59980 = 69979 and 1
  // correction of 1000.
  const struct {
    const char* element;
    const Booked& checks;
    const Booked& corrections;
  } counters[] = {{"CountersOperationType1", sales, corrections},
                  {"CountersOperationType2", salesReturn, Booked()},
                  {"CountersOperationType3", buys, Booked()},
                  {"CountersOperationType4", buysReturn, Booked()}};
  for (const auto& k : counters) {
    // The attributes are looked up from this tag onwards, since the four elements use the same
    // names. If the tag is absent, at is npos, the lookups return empty strings and the check
    // fails.
    const size_t at = output.find(std::string("<") + k.element + ">");
    const std::string count = attribute(output, "CheckCount", at), total = attribute(output, "TotalChecksAmount", at);
    const std::string corrCount = attribute(output, "CorrectionCheckCount", at);
    const std::string corrTotal = attribute(output, "TotalCorrectionChecksAmount", at);
    c.expect(at != std::string::npos && count == std::to_string(k.checks.count) &&
                 hundredths(total) == k.checks.total && corrCount == std::to_string(k.corrections.count) &&
                 hundredths(corrTotal) == k.corrections.total,
             std::string(k.element) + " equals the receipts",
             count + " / " + total + ", corrections " + corrCount + " / " + corrTotal);
  }
  const std::string balance = attribute(output, "CashBalance");
  // With every step accepted: 59980 - 8990 + 100000 - 15000 + 5000 + 1000 = 141990, a balance of
  // 1419.90.
  c.expect(hundredths(balance) == drawer, "CashBalance equals the cash moved", balance);
  {
    std::vector<Variant> p = {till.text(till.deviceId())};
    c.expect(till.call(u"Close", p), "Close", "true");
  }

  c.section("log");
  // Skips what was there before this run. The log must not have become shorter meanwhile, as
  // substr throws when it starts past the end.
  const std::string log = readFile(logPath).substr(logStart);
  for (const char* record : {"AddInZelvar::processCheck", "position item", "text item", "barcode item",
                             R"({"text":"4600000000008","text_type":3})", "AddInZelvar::printTextDocument"}) {
    // Each record has to occur at least once; neither order nor number is checked.
    c.expect(log.find(record) != std::string::npos, std::string("log has ") + record, logPath);
  }
  if (o.verbose) {
    std::printf("\n-- result of the first sale:\n%s\n\n-- its printed tape:\n%s", first.c_str(), firstTape.c_str());
  }
}

}  // namespace th
