// Peak memory of one large text document, as a host sees it: how much the
// process's peak grows while the document prints, on every target (Linux,
// and Windows under Wine). One run measures one kind, each in a fresh
// process:
//   text_memory_bench addin <add-in> <emulator> [lines] [log|csv]   PrintTextDocument
//   text_memory_bench floor <add-in> <emulator> [lines]         the same print
//       calls made straight to the emulator, line by line: what the device
//       library itself keeps (its tape of printed lines)
// The host's document (UTF-16, as the host holds it) is built before the
// measure starts. "log" turns the add-in's log on, "csv" on in the CSV layout
// (a log path ending in ".csv"). Prints one line:
//   "<kind> <lines> <document UTF-8 bytes> <in use before> <peak before> <peak>
//    <growth> <answer>"
// (bytes; the answer is the method's result, or how many lines the floor
// printed).
#include <cstdint>
#include <cstdio>
#include <string>

#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/till.h"
#include "host_kit/utf.h"
#include "host_kit/variant.h"
#include "installation.h"
#include "system.h"

namespace {

constexpr const char* kSerial = "0000000001";
constexpr const char* kAddress = "127.0.0.1";
constexpr std::uint16_t kTimeout = 5000;

// Line i's text: Cyrillic and digits, about 100 bytes of UTF-8.
std::string lineText(long i) {
  std::string line = "Строка " + std::to_string(i + 1) + " текстового документа: товар, цена, сумма";
  line.append(100 - std::min<std::size_t>(line.size(), 100), '.');
  return line;
}

// The package as the host passes it, built line by line into its final
// storage, so that building it leaves no peak above what it holds.
std::u16string hostDocument(long lines, unsigned long long& utf8Bytes) {
  const std::string head = "<Document><Positions>", tail = "</Positions></Document>";
  std::u16string text = host_kit::toUtf16(head);
  text.reserve(static_cast<std::size_t>(lines) * 110 + 64);
  utf8Bytes = head.size() + tail.size();
  for (long i = 0; i < lines; ++i) {
    const std::string element = "<TextString Text=\"" + lineText(i) + "\"/>";
    utf8Bytes += element.size();
    text += host_kit::toUtf16(element);
  }
  text += host_kit::toUtf16(tail);
  return text;
}

struct Measure {
  unsigned long long before = 0, peakBefore = 0, peak = 0;
  // Where the peak cannot be reset, the peak before the call shows that the
  // one after it is the call's own.
  void start() {
    th::resetPeakMemory();
    before = th::memoryInUse();
    peakBefore = th::peakMemory();
  }
  void stop() { peak = th::peakMemory(); }
};

long addinRun(const std::string& addin, long lines, Measure& m, unsigned long long& bytes) {
  host_kit::MemoryManager memory;
  host_kit::Library library;
  std::string error;
  if (!library.load(addin, error)) {
    std::fprintf(stderr, "text_memory_bench: %s\n", error.c_str());
    return -1;
  }
  host_kit::Till till(library, memory, kSerial, kAddress);
  if (!till.open()) {
    std::fprintf(stderr, "text_memory_bench: Open fails (code %ld)\n", till.lastError());
    return -1;
  }
  std::u16string document = hostDocument(lines, bytes);
  host_kit::Variant params[2] = {till.text(till.deviceId()), host_kit::Variant()};
  params[1].setText(document);
  m.start();
  const bool printed = till.call(u"PrintTextDocument", params, 2);
  m.stop();
  return printed ? 1 : 0;
}

long floorRun(const std::string& addin, const std::string& emulator, long lines, Measure& m,
              unsigned long long& bytes) {
  using OpenFn = int (*)(const char*, std::uint16_t, const char**);
  using EnterFn = int (*)(int, std::uint16_t, const char**);
  using PrintFn = int (*)(int, std::uint16_t, int*, const char*, const char**);
  using QueryFn = int (*)(int, std::uint16_t, int, const char**);
  std::string error;
  host_kit::Library library;  // loaded as in the add-in's run, not called
  if (!library.load(addin, error)) return -1;
  void* module = host_kit::loadLibrary(emulator);
  if (!module) return -1;
  const auto open = reinterpret_cast<OpenFn>(host_kit::findExport(module, "zelvar3_open"));
  const auto enter = reinterpret_cast<EnterFn>(host_kit::findExport(module, "zelvar3_fremu_enter"));
  const auto print = reinterpret_cast<PrintFn>(host_kit::findExport(module, "zelvar3_fremu_print"));
  const auto query = reinterpret_cast<QueryFn>(host_kit::findExport(module, "zelvar3_fremu_query"));
  if (!open || !enter || !print || !query) return -1;
  const char* text = nullptr;
  const int handle = open(kAddress, kTimeout, &text);
  if (handle <= 0 || enter(handle, kTimeout, &text) != 0) return -1;
  const std::u16string document = hostDocument(lines, bytes);
  m.start();
  long printed = 0;
  for (long i = 0; i < lines; ++i) {
    const std::string request = "{\"text\":\"" + lineText(i) + "\",\"text_type\":1}";
    int task = 0;
    if (print(handle, kTimeout, &task, request.c_str(), &text) != 0) break;
    // The emulator's tasks end at their first query unless told otherwise.
    if (query(handle, kTimeout, task, &text) != 0) break;
    ++printed;
  }
  m.stop();
  return document.empty() ? -1 : printed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::string(argv[1]) != "addin" && std::string(argv[1]) != "floor")) {
    std::fprintf(stderr, "usage: text_memory_bench addin|floor <add-in> <emulator> [lines] [log|csv]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::string addin = th::nativePath(argv[2]);
  const std::string emulator = th::nativePath(argv[3]);
  const long lines = argc > 4 ? std::stol(argv[4]) : 80000;
  const std::string logForm = argc > 5 ? argv[5] : "";
  const bool log = logForm == "log" || logForm == "csv";
  th::prepareProcess();
  th::Installation installation{th::getEnvironment("PROGRAMDATA")};
  if (installation.programData.empty()) {
    std::fprintf(stderr, "text_memory_bench: PROGRAMDATA is not set\n");
    return 1;
  }
  installation.setDeviceLibrary(emulator);
  installation.setLog(installation.componentFolder() + th::kSeparator +
                          (logForm == "csv" ? "text_memory.csv" : "text_memory.log"),
                      log);
  Measure m;
  unsigned long long bytes = 0;
  const long answer =
      kind == "addin" ? addinRun(addin, lines, m, bytes) : floorRun(addin, emulator, lines, m, bytes);
  if (answer < 0) {
    std::fprintf(stderr, "text_memory_bench %s: the run failed\n", kind.c_str());
    return 1;
  }
  std::printf("%s %ld %llu %llu %llu %llu %llu %ld\n", kind.c_str(), lines, bytes, m.before,
              m.peakBefore, m.peak, m.peak - m.before, answer);
  return 0;
}
