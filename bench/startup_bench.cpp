// Start-up of one process, as a host sees it, against its floor. One run
// times one start-up; scripts/bench startup runs the two kinds in
// alternating rounds, each in a fresh process (a library loads once per
// process), and takes the medians.
//   startup_bench addin <add-in> <emulator>   load the add-in, GetClassObject
//                                             and Init, then the first Open
//   startup_bench floor <add-in> <emulator>   load the same two libraries and
//                                             make the same device calls (open,
//                                             enter) straight to the emulator
// A fifth argument names a system library loaded before the clock starts, as
// in a host that has it already (a windowed host has shell32). COM is
// initialised on the thread before the clock starts (on Windows), unless the
// last argument is --no-com.
// Prints one line: "<kind> load_us object_us init_us open_us total_us"
// (object: GetClassObject and the memory manager). The emulator
// named is written as the device library before the clock starts; the
// component's own configuration is left as an installation leaves it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host_kit/component.h"
#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/utf.h"
#include "host_kit/variant.h"
#include "installation.h"
#include "system.h"

namespace {

using Clock = std::chrono::steady_clock;

// The emulator's register unless it is told otherwise.
constexpr const char* kSerial = "0000000001";
constexpr const char* kAddress = "127.0.0.1";
constexpr std::uint16_t kTimeout = 5000;

long long microsecondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration_cast<std::chrono::microseconds>(b - a).count();
}

struct Phases {
  Clock::time_point start, loaded, created, initialised, opened;
};

int connection;  // the host's connection object: kept by the add-in, never called

bool callBool(host_kit::Component& c, const char16_t* name, host_kit::Variant* params, long count) {
  host_kit::Variant result;
  return c.callAsFunc(c.findMethod(name), &result, params, count) &&
         result.vt() == host_kit::kBool && result.boolean();
}

bool setParameter(host_kit::Component& c, const std::string& name, const std::string& value) {
  std::u16string n = host_kit::toUtf16(name), v = host_kit::toUtf16(value);
  host_kit::Variant p[2];
  p[0].setText(n);
  p[1].setText(v);
  return callBool(c, u"SetParameter", p, 2);
}

bool addinStartUp(const std::string& addin, Phases& t, std::string& error) {
  host_kit::MemoryManager memory;
  t.start = Clock::now();
  host_kit::Library library;
  if (!library.load(addin, error)) return false;
  t.loaded = Clock::now();
  void* object = nullptr;
  library.getClassObject(u"AddInZelvar", &object);
  if (!object) {
    error = "no component";
    return false;
  }
  host_kit::Component component(object);
  component.setMemManager(memory.object());
  t.created = Clock::now();
  const bool initialised = component.init(&connection);
  t.initialised = Clock::now();
  host_kit::Variant id[1];
  const bool opened = initialised && setParameter(component, "Serial", kSerial) &&
                      setParameter(component, "Ipaddr", kAddress) &&
                      callBool(component, u"Open", id, 1);
  t.opened = Clock::now();
  if (opened) callBool(component, u"Close", id, 1);
  component.done();
  library.destroyObject(&object);
  if (!opened) error = initialised ? "Open failed" : "Init failed";
  return opened;
}

bool floorStartUp(const std::string& addin, const std::string& emulator, Phases& t,
                  std::string& error) {
  using OpenFn = int (*)(const char*, std::uint16_t, const char**);
  using EnterFn = int (*)(int, std::uint16_t, const char**);
  using CloseFn = int (*)(int);
  t.start = Clock::now();
  // Loaded and left alone: what the system's loader costs, not the component.
  host_kit::Library library;
  if (!library.load(addin, error)) return false;
  void* module = host_kit::loadLibrary(emulator);
  if (!module) {
    error = "cannot load " + emulator + ": " + host_kit::loadError();
    return false;
  }
  const auto open = reinterpret_cast<OpenFn>(host_kit::findExport(module, "zelvar3_open"));
  const auto enter = reinterpret_cast<EnterFn>(host_kit::findExport(module, "zelvar3_fremu_enter"));
  const auto close = reinterpret_cast<CloseFn>(host_kit::findExport(module, "zelvar3_close"));
  if (!open || !enter || !close) {
    error = emulator + " is not the device library";
    return false;
  }
  t.loaded = t.created = t.initialised = Clock::now();
  const char* text = nullptr;
  const int handle = open(kAddress, kTimeout, &text);
  const bool opened = handle > 0 && enter(handle, kTimeout, &text) == 0;
  t.opened = Clock::now();
  if (handle > 0) close(handle);
  if (!opened) error = "the device does not open";
  return opened;
}

}  // namespace

int main(int argc, char** argv) {
  // "--no-com" last: COM is left uninitialised, as on a host thread without
  // it; otherwise it is initialised before the clock starts, as a windowed
  // host has it.
  const bool withCom = !(argc > 1 && std::string(argv[argc - 1]) == "--no-com");
  if (!withCom) --argc;
  if ((argc != 4 && argc != 5) ||
      (std::string(argv[1]) != "addin" && std::string(argv[1]) != "floor")) {
    std::fprintf(stderr, "usage: startup_bench addin|floor <add-in> <emulator> [<loaded first>] [--no-com]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::string addin = th::nativePath(argv[2]);
  const std::string emulator = th::nativePath(argv[3]);
  if (withCom) th::prepareProcess();
  th::Installation installation{th::getEnvironment("PROGRAMDATA")};
  if (installation.programData.empty()) {
    std::fprintf(stderr, "startup_bench: PROGRAMDATA is not set\n");
    return 1;
  }
  installation.setDeviceLibrary(emulator);
  if (argc == 5 && !host_kit::loadLibrary(argv[4])) {
    std::fprintf(stderr, "startup_bench: cannot load %s: %s\n", argv[4], host_kit::loadError().c_str());
    return 1;
  }
  Phases t;
  std::string error;
  const bool ok =
      kind == "addin" ? addinStartUp(addin, t, error) : floorStartUp(addin, emulator, t, error);
  if (!ok) {
    std::fprintf(stderr, "startup_bench %s: %s\n", kind.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s %lld %lld %lld %lld %lld\n", kind.c_str(),
              microsecondsBetween(t.start, t.loaded), microsecondsBetween(t.loaded, t.created),
              microsecondsBetween(t.created, t.initialised),
              microsecondsBetween(t.initialised, t.opened),
              microsecondsBetween(t.start, t.opened));
  return 0;
}
