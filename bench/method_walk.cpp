// Every method of the add-in through the binary interface against the
// emulator, with many receipts among them: the run that scripts/memcheck puts
// under valgrind. Prints each method's answer and result code; exits 2 when
// one that should succeed does not.
//   method_walk [--receipts N] [--addin P] [--emulator P]
#include <cstdio>
#include <string>
#include <vector>

#include "documents.h"
#include "receipt.h"
#include "setup.h"
#include "till.h"

using namespace bench;

namespace {

// One text line and one barcode, so a single print covers both kinds of element.
const char* kTextDocument =
    "<Document><Positions><TextString Text=\"Спасибо за покупку\"/>"
    "<Barcode Type=\"QR\" Value=\"https://example.org/check\"/></Positions></Document>";
// Serves both OperationFN 2 and OperationFN 1 below.
const char* kRegistration =
    "<Parameters KKTNumber=\"0000000001012345\" CompanyName=\"ООО Ромашка\" INN=\"7701234567\" "
    "SaleAddress=\"Москва\" SaleLocation=\"Магазин\" TaxationSystems=\"0\" AgentTypes=\"\" "
    "OFDCompany=\"ОФД\" OFDCompanyINN=\"7709876543\" FNSURL=\"nalog.gov.ru\" "
    "CashierName=\"Кассир\" RegistrationReasonCode=\"4\" IsOnlineOnly=\"true\"/>";

// Every call shares one till, so the state left by one step is what the next one meets. Mismatches
// are only counted, and the walk goes on to its end after one.
struct Walk {
  Till& till;
  int unexpected = 0;
  // One call; `expect` says whether it should answer true.
  void run(const char* name, const char16_t* method, std::vector<HostArg> args, bool expect) {
    // Outputs are received but not compared: a call is judged by its true or false alone.
    std::vector<std::string> outs;
    const bool ok = till.call(method, args, &outs);
    const long code = till.lastError();
    std::printf("%-34s %-5s code %ld\n", name, ok ? "true" : "false", code);
    if (ok != expect) ++unexpected;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const long receipts = std::stol(option(argc, argv, "receipts", "1000"));
  Bench b(pathsFrom(argc, argv));
  b.setLog(true);
  b.freshRegister("{\"time\": 1766397600}");
  // The calls below go through the add-in, so the direct handle is given up before the till opens
  // its own connection.
  b.emulator.close(b.directHandle);
  HostMemory memory;
  Till till(b.library, memory, kSerial);
  Walk w{till};
  const HostArg none = textArg("");

  // The calls up to DeviceTest take no device id, so they can run before Open supplies one.
  w.run("GetInterfaceRevision", u"GetInterfaceRevision", {}, false);  // answers a number
  w.run("GetDescription", u"GetDescription", {outArg()}, true);
  w.run("GetParameters", u"GetParameters", {outArg()}, true);
  w.run("GetAdditionalActions", u"GetAdditionalActions", {outArg()}, true);
  w.run("DoAdditionalAction", u"DoAdditionalAction", {textArg("nothing")}, false);
  w.run("DeviceTest", u"DeviceTest", {outArg(), outArg()}, true);
  // Without a device id the rest cannot run, so this ends at once with 1, distinct from the 2 of a
  // finished walk with surprises.
  if (!till.open()) {
    std::printf("Open fails (code %ld)\n", till.lastError());
    return 1;
  }
  const HostArg id = textArg(till.deviceId());
  // The order from here matters: the shift left open by the set-up is closed first, the
  // registration is changed between shifts, and only then is a new shift opened for the cash and
  // receipt calls.
  w.run("CloseShift (the set-up's)", u"CloseShift", {id, textArg(kOperation), outArg()}, true);
  w.run("GetDataKKT", u"GetDataKKT", {id, outArg()}, true);
  w.run("OperationFN 2 (change)", u"OperationFN", {id, wholeArg(2), textArg(kRegistration)}, true);
  w.run("GetLineLength", u"GetLineLength", {id, outArg()}, true);
  w.run("GetCurrentStatus", u"GetCurrentStatus", {id, textArg(kOperation), outArg()}, true);
  w.run("OpenShift", u"OpenShift", {id, textArg(kOperation), outArg()}, true);
  w.run("CashInOutcome +500", u"CashInOutcome", {id, textArg(kOperation), amountArg(500)}, true);
  w.run("PrintTextDocument", u"PrintTextDocument", {id, textArg(kTextDocument)}, true);
  long failed = 0;
  const std::string package = receiptPackage(10);
  for (long n = 0; n < receipts; ++n) {
    std::string output;
    if (!till.processCheck(package, &output)) ++failed;
    // True at n = 999, 1999 and so on, so the default 1000 receipts clear the tape once, after the
    // last. This bounds what the emulator holds during long runs.
    if (n % 1000 == 999) b.emulator.clearTape();
  }
  std::printf("%-34s %ld of %ld failed\n", "ProcessCheck (10 positions)", failed, receipts);
  // However many receipts fail, they add one to the count: 5 failures of 1000 weigh the same as 1.
  // The line above gives the real number.
  if (failed) ++w.unexpected;
  // A package with no parameters and no positions has to be turned down, so false is the right
  // answer here.
  w.run("ProcessCheck, operation type 0", u"ProcessCheck",
        {id, none, textArg("<CheckPackage/>"), outArg()}, false);
  w.run("ProcessCorrectionCheck", u"ProcessCorrectionCheck", {id, textArg(kCorrection), outArg()},
        true);
  // The withdrawal comes after the 500 paid in and the cash receipts.
  w.run("CashInOutcome -100", u"CashInOutcome", {id, textArg(kOperation), amountArg(-100)}, true);
  w.run("PrintXReport", u"PrintXReport", {id, none}, true);
  w.run("ReportCurrentStatusOfSettlements", u"ReportCurrentStatusOfSettlements",
        {id, textArg(kOperation), outArg()}, true);
  // This call and the next are expected to answer false; a true from either would count as
  // unexpected.
  w.run("PrintCheckCopy", u"PrintCheckCopy", {id, none}, false);
  w.run("OpenCashDrawer", u"OpenCashDrawer", {id}, false);
  // The shift is closed before the archive is, and the registration follows the closed archive, so
  // these three steps can't be swapped freely.
  w.run("CloseShift", u"CloseShift", {id, textArg(kOperation), outArg()}, true);
  w.run("OperationFN 3 (close archive)", u"OperationFN", {id, wholeArg(3), textArg(kOperation)},
        true);
  w.run("OperationFN 1 (registration)", u"OperationFN", {id, wholeArg(1), textArg(kRegistration)},
        true);
  w.run("SetParameter", u"SetParameter", {textArg("Serial"), textArg(kSerial)}, true);
  w.run("Close", u"Close", {id}, true);
  std::printf("unexpected answers: %d\n", w.unexpected);
  // The emulator's journal and tasks are the register's: dropped here, so
  // that what stays reachable at exit is the process's own.
  b.emulator.reset("{}");
  return w.unexpected == 0 ? 0 : 2;
}
