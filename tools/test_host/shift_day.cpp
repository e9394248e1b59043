// A day at the till against the emulator: the registration data, a shift
// with a deposit and a withdrawal, the status, the settlement report and the
// shift's close; then a register fresh from the factory is registered, its
// registration changed and its fiscal drive's archive closed. Every result
// document is compared whole.
#include <cstdio>
#include <ctime>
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
constexpr long long kClock = 1766397600;  // the emulator's standing clock
// The name and INN here come back as user_name and user_inn in the expected cash requests, so a
// change has to be made in both places.
constexpr const char* kCashier =
    R"(<InputParameters><Parameters CashierName="Иванова А.П." CashierINN="500100732259"/></InputParameters>)";

std::string yes(bool v) { return v ? "true" : "false"; }

// The host's date-time text of a time, in this machine's zone.
std::string localText(long long seconds) {
  // The expected texts are built in the zone of the machine running the test, so they hold in any
  // zone as long as the add-in converts in the same one. The text takes 19 characters and its
  // zero, well within the 32.
  const std::time_t t = static_cast<std::time_t>(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", std::localtime(&t));
  return text;
}

std::string outputParameters(const std::string& attributes, const std::string& children = "") {
  // The attributes follow the element name directly, so a non-empty text must begin with its own
  // space. Values go in unescaped. Without children the element closes itself; with them it gets a
  // separate closing tag.
  return R"(<?xml version="1.0" encoding="UTF-8"?><OutputParameters><Parameters)" + attributes +
         (children.empty() ? "/>" : ">" + children + "</Parameters>") + "</OutputParameters>";
}

std::string counters(int type) {
  // The type is part of the element name and so appears in the closing tag as well. The zeros are
  // fixed because this day has no receipts; cash deposits and withdrawals do not count as such.
  return "<CountersOperationType" + std::to_string(type) +
         R"(><Parameters CheckCount="0" TotalChecksAmount="0" CorrectionCheckCount="0" TotalCorrectionChecksAmount="0"/></CountersOperationType)" +
         std::to_string(type) + ">";
}

// The host kit's till with the two calls of this day that take numbers.
class ShiftTill : public Till {
 public:
  using Till::Till;
  // The sign chooses the operation: +1000.00 is expected to reach the device as document kind 2, a
  // deposit, and -150.50 as kind 3, a withdrawal.
  bool cash(double amount) { return call(u"CashInOutcome", {textArg(deviceId()), textArg(kCashier), amountArg(amount)}); }
  // Type 1 registers, 2 changes the registration and 3 closes the archive; the table's attributes
  // differ accordingly.
  bool operationFN(int type, const std::string& table) {
    return call(u"OperationFN", {textArg(deviceId()), wholeArg(type), textArg(table)});
  }
  // Reads the till's last error at the moment it is asked, so it belongs directly after the call
  // it reports on.
  std::string code() { return "code " + std::to_string(lastError()); }
};

// The request texts the emulator's journal holds for an export, in order.
std::vector<std::string> requests(EmulatorControl& emu, const std::string& exportName) {
  // A plain text scan, not a JSON parser. It relies on the export name standing before the request
  // within an entry, and on no request containing the characters that separate two entries; the
  // requests compared here are flat objects.
  std::vector<std::string> out;
  const std::string journal = emu.journal();
  const std::string mark = "\"export\":\"" + exportName + "\"";
  for (size_t at = journal.find(mark); at != std::string::npos; at = journal.find(mark, at + 1)) {
    // The last entry has no separator after it; npos then takes the rest of the journal.
    const size_t end = journal.find("},{", at);
    const std::string entry = journal.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t r = entry.find("\"request\":\"");
    // An entry without a request text is skipped, so the result can be shorter than the number of
    // calls.
    if (r == std::string::npos) continue;
    std::string text;
    // The 11 skips the request key up to and including the opening quote of its value. The value
    // ends at the first unescaped quote.
    for (size_t i = r + 11; i < entry.size() && entry[i] != '"'; ++i) {
      if (entry[i] == '\\' && i + 1 < entry.size()) ++i;
      text += entry[i];
    }
    out.push_back(text);
  }
  return out;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  // The space goes in only once something has been written, so no text leads with one; an empty
  // list gives an empty string.
  for (const std::string& t : texts) out += (out.empty() ? "" : " ") + t;
  return out;
}

// Two attributes reach the device in another form: TaxationSystems 0,2 becomes taxcode 5, which is
// bits 0 and 2 (1 + 4), and the escaped quotes in OFDCompany become real ones. The drive number
// differs from the first register's, so GetDataKKT shows whether the new one was taken.
const char kRegistration[] =
    R"(<Table KKTNumber="0000000777012345" FNSerialNumber="9999078900000042" CompanyName="ИП Смирнов")"
    R"( INN="500100732259" SaleAddress="г. Тула, пр. Ленина, 1" SaleLocation="Касса 1" TaxationSystems="0,2")"
    R"( AgentTypes="" OFDCompany="ООО &quot;ОФД&quot;" OFDCompanyINN="7704211201" FNSURL="www.nalog.gov.ru")"
    R"( SenderEmail="till@example.com" CashierName="Смирнов" CashierINN="500100732259" IsOffline="false")"
    R"( IsEncrypted="true" IsOnlineOnly="true"/>)";

}  // namespace

// The day has two halves on one add-in and one till object. The first works on a register that is
// already registered, the second resets the emulator to an unregistered one. The journal and tape
// are read at set points between the calls, so moving a call changes what the later comparisons
// see.
void walkShiftDay(const SessionOptions& o, Checks& c) {
  Installation inst{getEnvironment("PROGRAMDATA")};
  const std::string emulator = nativePath(o.emulator);
  inst.setDeviceLibrary(emulator);
  inst.setLog(o.logPath.empty() ? inst.defaultLogPath() : nativePath(o.logPath), true);

  EmulatorControl emu;
  // The closing brace is left off on purpose: the first load adds only that, the later reset first
  // adds the fiscal flag. Serial and clock thus stay equal in both halves.
  const std::string base = std::string(R"({"serial":")") + kSerial + R"(","time":)" + std::to_string(kClock) +
                           R"(,"task_polls":1)";
  if (!loadEmulator(emu, emulator, base + "}", c)) return;
  Library lib;
  if (!loadAddin(lib, nativePath(o.addin), c)) return;
  MemoryManager memory;
  ShiftTill till(lib, memory);
  int connection = 0;
  c.expect(till.component().init(&connection), "Init(connection)", "true");
  for (const auto& setting : {std::pair<std::string, std::string>{"Serial", kSerial}, {"Ipaddr", "127.0.0.1"}}) {
    std::vector<Variant> p = {till.text(setting.first), till.text(setting.second)};
    c.expect(till.call(u"SetParameter", p), "SetParameter(" + setting.first + ")", "true");
  }
  // The emulator's clock stands still, so one text serves every document of the day. The epoch is
  // what the status documents are expected to show as the date of a first backlog document when
  // there is none.
  const std::string now = localText(kClock), epoch = localText(0);
  std::vector<std::pair<std::string, std::string>> documents;  // printed at the end when verbose
  auto check = [&](const char* what, bool ok, const std::string& output, const std::string& expected) {
    // Stored before the comparison, so the verbose listing also shows documents that failed it.
    documents.emplace_back(what, output);
    c.expect(ok && output == expected, what, ok ? (output == expected ? "as expected" : "got " + output + "\n     expected " + expected) : "false, " + till.code());
  };

  c.section("the registered register");
  bool ok = till.open();
  c.expect(ok, "Open", yes(ok) + ", " + quoted(till.deviceId()));
  std::string out;
  ok = till.withOutput(u"GetDataKKT", {}, out);
  check("GetDataKKT", ok, out,
        std::string(R"(<?xml version="1.0" encoding="UTF-8"?><Parameters KKTSerialNumber="0012345678")") +
            R"( FirmwareVersion="3.1.12" AgentTypes="" FNSerialNumber="9999078900000001" KKTNumber="0000000001012345")"
            R"( IsOffline="false" IsEncrypted="false" IsService="false" IsExcisable="false" IsGambling="false")"
            R"( IsLottery="false" BSOSing="false" IsOnlineOnly="false" IsAutomaticPrinter="false" IsAutomatic="false")"
            R"( TaxationSystems="0" Fiscal="true" CompanyName="ООО &quot;Эмулятор&quot;" INN="7700000001")"
            R"( SaleAddress="г. Москва, ул. Тестовая, д. 1" SaleLocation="Торговый зал" OFDCompany="ООО &quot;Тестовый ОФД&quot;")"
            R"( OFDCompanyINN="7700000002" FNSURL="www.nalog.gov.ru" SenderEmail="kkt@example.com" AutomaticNumber="")"
            R"( DocumentNumber="1" DateTime=")" + now + R"(" FFDVersionKKT="1.0.5" FFDVersionFN="1.1"/>)");

  c.section("the shift");
  emu.clearTape();
  // The journal is cleared after Open and GetDataKKT, so it covers the shift alone.
  emu.clearJournal();
  const std::string flags = R"( FNError="false" FNFail="false" FNOverflow="false")";
  ok = till.withOutput(u"OpenShift", {kCashier}, out);
  check("OpenShift", ok, out, outputParameters(" DateTime=\"" + now + R"(" ShiftNumber="1" ShiftState="2")" + flags));
  ok = till.cash(1000.00);
  c.expect(ok, "CashInOutcome(+1000.00)", yes(ok) + ", " + till.code());
  ok = till.cash(-150.50);
  c.expect(ok, "CashInOutcome(-150.50)", yes(ok) + ", " + till.code());
  // The requests are grouped by export, not by time: both document openings come first, then both
  // closings. They are collected before the later calls can add entries of their own.
  const std::string sent = joined(requests(emu, "zelvar3_fremu_open_doc")) + " " +
                           joined(requests(emu, "zelvar3_fremu_close_doc"));
  // Cash travels in ten-thousandths and without a sign: 1000.00 becomes 10000000 and 150.50
  // becomes 1505000. Only doc_kind tells the withdrawal from the deposit.
  c.expect(sent == R"({"doc_kind":2,"user_inn":"500100732259","user_name":"Иванова А.П."})"
                   R"( {"doc_kind":3,"user_inn":"500100732259","user_name":"Иванова А.П."})"
                   R"( {"cash":10000000} {"cash":1505000})",
           "the deposit's and the withdrawal's requests", sent);
  const std::string backlog =
      R"( BacklogDocumentsCounter="0" BacklogDocumentFirstNumber="0" BacklogDocumentFirstDateTime=")" + epoch + "\"";
  ok = till.withOutput(u"GetCurrentStatus", {kCashier}, out);
  check("GetCurrentStatus", ok, out,
        outputParameters(R"( ShiftNumber="1" ShiftState="2" CheckNumber="2" ShiftClosingCheckNumber="0")" + backlog));
  // The balance is 1000.00 - 150.50 = 849.5, written without a trailing zero. The comparison is
  // textual, so 849.50 would fail.
  ok = till.withOutput(u"ReportCurrentStatusOfSettlements", {kCashier}, out);
  check("ReportCurrentStatusOfSettlements", ok, out,
        outputParameters(R"( ShiftState="2")" + backlog + R"( CashBalance="849.5")"));
  ok = till.withOutput(u"CloseShift", {kCashier}, out);
  // ShiftState goes from 2, open, to 1, closed, while the shift number stays 1. The counters are
  // expected in the order 1, 3, 2, 4, and the order matters because the document is compared
  // whole.
  check("CloseShift", ok, out,
        outputParameters(" DateTime=\"" + now + R"(" ShiftNumber="1" ShiftState="1")" + flags +
                             R"( CashBalance="849.5")" + backlog,
                         counters(1) + counters(3) + counters(2) + counters(4)));
  // Copied now, because the tape is cleared again before the registration.
  const std::string shiftTape = emu.tape();
  {
    std::vector<Variant> p = {till.text(till.deviceId())};
    c.expect(till.call(u"Close", p), "Close", "true");
  }

  c.section("a register fresh from the factory");
  // The serial is unchanged, so the Serial parameter set at the start still fits and the same till
  // can open again.
  emu.reset((base + R"(,"fiscal":false})").c_str());
  ok = till.open();
  c.expect(ok, "Open", yes(ok) + ", " + quoted(till.deviceId()));
  emu.clearTape();
  ok = till.operationFN(1, kRegistration);
  c.expect(ok, "OperationFN(1, registration)", yes(ok) + ", " + till.code());
  const std::string registration = R"(<?xml version="1.0" encoding="UTF-8"?><Parameters KKTSerialNumber="0012345678")"
      R"( FirmwareVersion="3.1.12" AgentTypes="" FNSerialNumber="9999078900000042" KKTNumber="0000000777012345")"
      R"( IsOffline="false" IsEncrypted="true" IsService="false" IsExcisable="false" IsGambling="false")"
      R"( IsLottery="false" BSOSing="false" IsOnlineOnly="true" IsAutomaticPrinter="false" IsAutomatic="false")"
      R"( TaxationSystems="0,2" Fiscal="true" CompanyName="ИП Смирнов" INN="500100732259")"
      R"( SaleAddress="{address}" SaleLocation="Касса 1" OFDCompany="ООО &quot;ОФД&quot;")"
      R"( OFDCompanyINN="7704211201" FNSURL="www.nalog.gov.ru" SenderEmail="till@example.com" AutomaticNumber="")"
      R"( DocumentNumber="{number}" DateTime=")" + now + R"(" FFDVersionKKT="1.0.5" FFDVersionFN="1.1"/>)";
  // Each call fills a fresh copy, so the template keeps its placeholders. The lengths 9 and 8 are
  // those of the placeholders, braces included, and must follow if one is renamed.
  auto table = [&](const std::string& address, const std::string& number) {
    std::string t = registration;
    t.replace(t.find("{address}"), 9, address);
    t.replace(t.find("{number}"), 8, number);
    return t;
  };
  ok = till.withOutput(u"GetDataKKT", {}, out);
  check("GetDataKKT after the registration", ok, out, table("г. Тула, пр. Ленина, 1", "1"));
  // The table names only some fields. The next GetDataKKT must still show the company, INN and
  // drive number of the registration, with the new address and document number 2.
  ok = till.operationFN(2, R"(<Table SaleAddress="г. Тула, ул. Мира, 3" TaxationSystems="0,2" IsEncrypted="true")"
                           R"( IsOnlineOnly="true" RegistrationReasonCode="4" CashierName="Смирнов"/>)");
  c.expect(ok, "OperationFN(2, new address, reason 4)", yes(ok) + ", " + till.code());
  ok = till.withOutput(u"GetDataKKT", {}, out);
  check("GetDataKKT after the change", ok, out, table("г. Тула, ул. Мира, 3", "2"));
  ok = till.operationFN(3, R"(<Table CashierName="Смирнов" CashierINN="500100732259"/>)");
  c.expect(ok, "OperationFN(3, close the archive)", yes(ok) + ", " + till.code());
  const std::string sentFn = joined(requests(emu, "zelvar3_fremu_registration")) + " " +
                             joined(requests(emu, "zelvar3_fremu_close_archive"));
  // Operations 1 and 2 go through the same export, so two registration requests precede the
  // archive's. The fields stand in alphabetical order. The second request carries no company or
  // drive fields and, as its table gives no CashierINN, no user_inn.
  c.expect(sentFn ==
               R"({"agents":0,"company_inn":"500100732259","company_name":"ИП Смирнов","fd_ext_mode":0,"fd_mode":33,)"
               R"("fd_number":"9999078900000042","fns_site":"www.nalog.gov.ru","ofd_inn":"7704211201","ofd_name":"ООО \"ОФД\"",)"
               R"("regnum":"0000000777012345","sale_address":"г. Тула, пр. Ленина, 1","sale_location":"Касса 1",)"
               R"("sender_email":"till@example.com","taxcode":5,"user_inn":"500100732259","user_name":"Смирнов"})"
               R"( {"agents":0,"fd_ext_mode":0,"fd_mode":33,"reg_reason":4,"sale_address":"г. Тула, ул. Мира, 3",)"
               R"("taxcode":5,"user_name":"Смирнов"})"
               R"( {"user_inn":"500100732259","user_name":"Смирнов"})",
           "the registration requests", sentFn);
  const std::string registrationTape = emu.tape();
  {
    std::vector<Variant> p = {till.text(till.deviceId())};
    c.expect(till.call(u"Close", p), "Close", "true");
  }

  if (o.verbose) {
    std::printf("\n-- result documents:\n");
    for (const auto& d : documents) std::printf("%s:\n%s\n", d.first.c_str(), d.second.c_str());
    std::printf("\n-- the shift's tape:\n%s\n-- the registration's tape:\n%s", shiftTape.c_str(),
                registrationTape.c_str());
  }
}

}  // namespace th
