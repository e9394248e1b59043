// ProcessCheck with 1,000 and 10,000 positions (or the counts given as
// arguments) against the emulator, each figure the best of a few runs: the
// time to read the package, to read it and build every device request (all
// the driver does besides the device calls), the device calls of those
// requests alone (binding and emulator), and the whole call.
//   receipts_size [positions ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "device/zelvar_intf.h"
#include "platform/platform.h"
#include "platform/utf.h"
#include "support/test_memory.h"
#include "driver/fiscal_document.h"
#include "xml/check_package.h"

using device::ZelvarIntf;

namespace {

constexpr const char* kSerial = "0000000001";

// RECEIPTS_SIZE_DATA comes from the build. setUp names the same folder as the program-data
// override, so the files written under it are the ones the component looks up.
std::filesystem::path dataPath(const std::string& relative) {
  return std::filesystem::u8path(std::string(RECEIPTS_SIZE_DATA) + "/" + relative);
}

// Creates missing folders and replaces an existing file. The file is closed even after a short
// write, and a failing close counts as failure because buffered bytes may reach the disk only
// then.
bool writeFile(const std::string& relative, const std::string& text) {
  std::filesystem::create_directories(dataPath(relative).parent_path());
  std::FILE* file = std::fopen(dataPath(relative).string().c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

// The variant only borrows the buffer of `storage`: the string must outlive the call and stay
// unchanged while the variant is in use. The length excludes the terminator.
tVariant textValue(platform::WideString& storage) {
  tVariant v{};
  v.vt = VTYPE_PWSTR;
  v.wstr.pwstrVal = &storage[0];
  v.wstr.wstrLen = static_cast<uint32_t>(storage.size());
  return v;
}
constexpr int kRuns = 3;

// Takes the lowest time, since other work on the machine can only lengthen a run. `run` is
// executed kRuns times, so it must be repeatable; what it stores outside is left from the last
// run.
double bestMs(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// N positions of 1 x 1.01 at 20%, with a text line every tenth, paid in cash.
std::string package(int positions) {
  std::string text =
      R"(<?xml version="1.0" encoding="UTF-8"?><CheckPackage><Parameters CashierName="Иванов И.И." OperationType="1" TaxationSystem="0"/><Positions>)";
  for (int i = 0; i < positions; ++i) {
    // The text line precedes positions 0, 10, 20 and so on: 25 positions bring 3 text lines, 1,000
    // bring 100.
    if (i % 10 == 0) text += R"(<TextString Text="Раздел )" + std::to_string(i / 10) + R"("/>)";
    // The VAT is the part contained in the price: 1.01 * 20 / 120 = 0.168, written as 0.17.
    text += R"(<FiscalString Name="Товар )" + std::to_string(i) +
            R"(" Quantity="1" PriceWithDiscount="1.01" AmountWithDiscount="1.01" VATRate="20" VATAmount="0.17" PaymentMethod="4" CalculationSubject="1"/>)";
  }
  // The total is kept in whole cents, so it matches the sum of the lines without rounding. 5
  // positions give 505 cents and need the padding zero for "5.05"; 1,000 give "1010.00".
  const long long cents = 101LL * positions;
  return text + "</Positions><Payments Cash=\"" + std::to_string(cents / 100) + "." +
         (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100) + "\"/></CheckPackage>";
}

// Reaches one emulator connection by two routes: `component` makes whole calls as a host does,
// `direct` sends single tasks on the handle that the component's Open returned. setUp must succeed
// before either is used.
class Till {
 public:
  bool setUp() {
    platform::setProgramDataFolderOverride(platform::utf8ToUtf16(RECEIPTS_SIZE_DATA));
    // The log would measure the disk: it stays off.
    if (!writeFile("Zelvar Engineering/library/config",
                   std::string("[library]\npath = ") + RECEIPTS_SIZE_EMULATOR + "\n") ||
        !writeFile("Zelvar Engineering/AddInZelvar/config",
                   "[logs]\npath = " + dataPath("bench.log").string() + "\nenabled = false\n"))
      return false;
    component.setMemManager(&memory);
    int connection = 0;
    if (!component.Init(&connection)) return false;
    if (!setParameter("Serial", kSerial) || !setParameter("Ipaddr", "127.0.0.1")) return false;
    // One slot for the output: call() passes it as an empty variant and puts the returned device
    // id in its place.
    std::vector<std::string> open = {""};
    if (!call(addin::kOpen, open, 0)) return false;
    deviceId = open[0];
    direct.load(platform::utf8ToUtf16(RECEIPTS_SIZE_EMULATOR));
    // The id from its seventh character on is read as the connection's handle. The shift is opened
    // here, outside every timed run, so that the receipts have one to go into.
    return direct.loaded() && direct.callTask(std::stoi(deviceId.substr(6)), device::kFremuOpenShift, "{\"user_name\":\"\"}").code == 0;
  }

  bool processCheck(const std::string& text) {
    std::vector<std::string> args = {deviceId, "", text, ""};
    return call(addin::kProcessCheck, args, 3);
  }
  // The same document's device calls alone, its requests built beforehand:
  // the opening, the lines and the close.
  bool sendOnly(const driver::FiscalDocument& document) {
    const std::int32_t handle = std::stoi(deviceId.substr(6));
    if (direct.callTask(handle, device::kFremuOpenDoc, document.open).code != codes::kOk) return false;
    for (const driver::DocumentLine& line : document.lines) {
      if (direct.callTask(handle, line.task, line.request).code != codes::kOk) {
        // Cancels the half-filled document, which would otherwise still be open when the next run
        // sends its opening.
        direct.callTask(handle, device::kFremuCancelDoc);
        return false;
      }
    }
    return direct.callTask(handle, device::kFremuCloseDoc, document.close).code == codes::kOk;
  }
  int32_t code() const { return component.lastResultCode(); }

 private:
  bool setParameter(const std::string& name, const std::string& value) {
    std::vector<std::string> args = {name, value};
    return call(addin::kSetParameter, args, -1);
  }
  // `out` is the index of the argument the method fills, or -1 for none. Success takes both an
  // accepted call and a returned boolean of true.
  bool call(addin::MethodId method, std::vector<std::string>& args, int out) {
    std::vector<platform::WideString> storage;
    // Without the reservation a growing vector would move its strings, and the variants already
    // made would point at the old buffers.
    storage.reserve(args.size());
    std::vector<tVariant> params;
    for (const std::string& a : args) {
      storage.push_back(platform::utf8ToUtf16(a));
      params.push_back(textValue(storage.back()));
    }
    if (out >= 0) params[out] = tVariant{};
    tVariant result{};
    const bool ok = component.CallAsFunc(method, &result, params.data(), static_cast<long>(params.size())) &&
                    result.vt == VTYPE_BOOL && result.bVal;
    // The text is copied back into `args`; when the method returns no text there, the argument
    // keeps what it held.
    if (out >= 0 && params[out].vt == VTYPE_PWSTR)
      args[out] = platform::utf16ToUtf8(platform::WideString(params[out].wstr.pwstrVal, params[out].wstr.wstrLen));
    return ok;
  }

  // Declared before `component`, so it is destroyed after it and the memory manager outlives its
  // user.
  TestMemory memory;
  AddInZelvar component;
  ZelvarIntf direct;
  std::string deviceId;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000};
  Till till;
  if (!till.setUp()) {
    std::fprintf(stderr, "cannot open the emulator at %s\n", RECEIPTS_SIZE_EMULATOR);
    return 1;
  }
  std::printf("%9s %11s %9s %13s %15s %15s %15s\n", "positions", "package KiB", "read ms", "read+build ms",
              "device only ms", "ProcessCheck ms", "per position us");
  for (int n : counts) {
    const std::string text = package(n);
    size_t read = 0;
    const double readMs = bestMs([&] { read = xml::CheckPackage(text).positions.size(); });
    size_t lines = 0;
    // Parses the package again on each run, so this figure includes the reading time; the
    // difference from `readMs` is the building alone.
    const double buildMs = bestMs([&] {
      driver::FiscalDocument document;
      if (driver::buildReceipt(xml::CheckPackage(text), document) == 0) lines = document.lines.size();
    });
    driver::FiscalDocument document;
    // Built once outside the clock, so that `deviceMs` holds no parsing or building.
    bool ok = driver::buildReceipt(xml::CheckPackage(text), document) == 0;
    // The call stands before `ok`, so every run does its full work even after a failure, and one
    // failure in any run is kept.
    const double deviceMs = bestMs([&] { ok = till.sendOnly(document) && ok; });
    const double callMs = bestMs([&] { ok = till.processCheck(text) && ok; });
    if (!ok) {
      std::fprintf(stderr, "ProcessCheck of %d positions failed with code %d\n", n, till.code());
      return 1;
    }
    // Milliseconds times 1000 over the count gives microseconds per position: 50 ms for 1,000
    // positions is 50 us.
    std::printf("%9d %11zu %9.2f %13.2f %15.2f %15.2f %15.2f   (%zu elements, %zu device lines)\n", n,
                text.size() / 1024, readMs, buildMs, deviceMs, callMs, 1000.0 * callMs / n, read, lines);
  }
  return 0;
}
