// The crash cases of a hostile host, answered by the built library as the
// host's process sees it: device identifiers of every non-text tag over stale
// bytes, texts without their zero, narrow texts, and a memory manager that
// refuses. Each answer is the same on every target.
#include <cstring>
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

// Given both to the emulator at reset and to the component as its Serial parameter, so that the
// two match.
constexpr const char* kSerial = "0012345678";

// Value tags by the host's numbering.
enum : uint16_t { T_EMPTY = 0, T_NULL = 1, T_DATE = 6, T_TM = 7, T_INTERFACE = 9, T_I8 = 17, T_BLOB = 23 };

struct StaleValue {
  const char* name;
  uint16_t tag;
};

// Tags that promise no text, over bytes that are no valid pointer.
const StaleValue kStale[] = {
    {"EMPTY over stale bytes", T_EMPTY}, {"NULL over stale bytes", T_NULL}, {"I4 stale", kI4},
    {"R8 stale", kR8},                 {"BOOL stale", kBool},            {"DATE stale", T_DATE},
    {"TM stale", T_TM},                  {"INTERFACE stale", T_INTERFACE},   {"I8 stale", T_I8},
    {"BLOB stale", T_BLOB},              {"tag 99 stale", 99},
};

// Methods whose parameter 0 is the device identifier.
const char16_t* const kDeviceMethods[] = {
    u"Close",        u"GetDataKKT",        u"OperationFN",       u"OpenShift",
    u"CloseShift",   u"ProcessCheck",      u"ProcessCorrectionCheck", u"PrintTextDocument",
    u"CashInOutcome", u"PrintXReport",     u"GetCurrentStatus",  u"ReportCurrentStatusOfSettlements",
    u"GetLineLength",
};

// Fills the whole record before setting the tag, since the fill would overwrite it. An add-in that
// took the payload for text would then follow a pointer and a length made of 0xA5 bytes.
Variant stale(uint16_t tag) {
  Variant v;
  std::memset(v.bytes, 0xA5, sizeof v.bytes);
  v.vt() = tag;
  return v;
}

// A component set up for device calls, which callWith then makes with any first parameter. It
// keeps references to the library and the emulator and gives the component the memory manager, so
// all three must outlive it; walkHostile declares them first for that reason.
class HostileTill {
 public:
  // The memory manager is handed over before init, and the connection settings follow it. Results
  // are not checked here; the walk judges the setup by what open returns.
  HostileTill(Library& lib, MemoryManager& memory, EmulatorControl& emu) : lib(lib), emu(emu) {
    lib.getClassObject(u"AddInZelvar", &object);
    comp = Component(object);
    comp.setMemManager(memory.object());
    int connection = 0;
    comp.init(&connection);
    setParameter(u"Serial", kSerial);
    setParameter(u"Ipaddr", "127.0.0.1");
  }
  ~HostileTill() { lib.destroyObject(&object); }
  Component& component() { return comp; }

  // The records point into n and v, so both strings must live until the call returns.
  void setParameter(const char16_t* name, const std::string& value) {
    std::u16string n = name, v = toUtf16(value);
    Variant p[2];
    p[0].setText(n);
    p[1].setText(v);
    Variant r;
    comp.callAsFunc(comp.findMethod(u"SetParameter"), &r, p, 2);
  }
  // The add-in writes the device identifier into parameter 0. The answer is empty when the call
  // fails, when it returns false or when that parameter does not come back as wide text.
  std::string open() {
    Variant p[1];
    Variant r;
    const bool ok = comp.callAsFunc(comp.findMethod(u"Open"), &r, p, 1) && r.boolean();
    return ok && p[0].vt() == kPwstr ? p[0].textUtf8() : std::string();
  }
  long lastError() {
    Variant p[1];
    Variant r;
    comp.callAsFunc(comp.findMethod(u"GetLastError"), &r, p, 1);
    return r.i4();
  }
  // Calls a device method with the given first parameter, the rest empty.
  // Answers "answered/value/code/device calls".
  std::string callWith(const char16_t* method, const Variant& first) {
    // The method needs at least one parameter, because p[0] is written without a check. Copying
    // first copies its text pointer and not the text, so the caller's buffer must stay alive
    // during the call.
    const long number = comp.findMethod(method);
    std::vector<Variant> p(static_cast<size_t>(comp.getNParams(number)));
    p[0] = first;
    // Cleared right before the call, so the journal counts the device calls of this method alone.
    emu.clearJournal();
    Variant r;
    const bool answered = comp.callAsFunc(number, &r, p.data(), static_cast<long>(p.size()));
    // Counted before lastError makes its own call into the add-in. An answer of "true/false/3/0"
    // then reads: the call was answered, its result was false, the last error is 3 and no device
    // export was called.
    const int calls = occurrences(emu.journal(), "\"export\":");
    return std::string(answered ? "true" : "false") + "/" + (r.vt() == kBool && r.boolean() ? "true" : "false") +
           "/" + std::to_string(lastError()) + "/" + std::to_string(calls);
  }

 private:
  Library& lib;
  EmulatorControl& emu;
  void* object = nullptr;
  Component comp{nullptr};
};

}  // namespace

// Runs in stages that build on each other: configuration, emulator, add-in, open connection. A
// failure in one of them ends the walk, since the cases after it need a live identifier.
// setDeviceLibrary goes first because it creates the program-data folder under which setLog
// writes.
void walkHostile(const SessionOptions& o, Checks& c) {
  Installation inst{getEnvironment("PROGRAMDATA")};
  const std::string emulator = nativePath(o.emulator);
  inst.setDeviceLibrary(emulator);
  inst.setLog(inst.defaultLogPath(), false);
  EmulatorControl emu;
  if (!loadEmulator(emu, emulator, std::string("{\"serial\":\"") + kSerial + "\"}", c)) return;
  Library lib;
  if (!loadAddin(lib, nativePath(o.addin), c)) return;
  MemoryManager memory;
  HostileTill till(lib, memory, emu);
  const std::string id = till.open();
  if (!c.expect(!id.empty(), "Open", id)) return;

  c.section("identifiers that are no text: true, false, code 3, no device call");
  // 13 methods with 11 values make 143 calls. Close is among them, yet the connection must
  // survive, because the next section uses its identifier.
  for (const char16_t* method : kDeviceMethods) {
    for (const StaleValue& value : kStale) {
      const std::string answer = till.callWith(method, stale(value.tag));
      c.expect(answer == "true/false/3/0", toUtf8(method) + "(" + value.name + ")", answer);
    }
  }

  c.section("the identifier as texts of both widths, without their zero");
  {
    // Widens byte by byte, which is enough for an identifier in ASCII. The buffer ends with the
    // last character, so a reader that looks for a zero instead of using the length leaves it.
    std::vector<char16_t> wide(id.begin(), id.end());  // no zero after it
    std::string narrow = id;                           // its bytes, no zero counted
    std::vector<char> bytes(narrow.begin(), narrow.end());
    Variant w = stale(kPwstr);
    w.wideText() = wide.data();
    w.textLength() = static_cast<uint32_t>(wide.size());
    Variant n = stale(kPstr);
    *reinterpret_cast<char**>(n.bytes) = bytes.data();
    n.textLength() = static_cast<uint32_t>(bytes.size());
    // GetLineLength writes parameter 1 by its tag; the stale EMPTY becomes I4.
    c.expect(till.callWith(u"GetLineLength", w) == "true/true/0/1", "GetLineLength(UTF-16 without zero)",
             till.callWith(u"GetLineLength", w));
    // callWith runs twice here, once for the verdict and once for the printed answer, so the two
    // come from separate calls.
    c.expect(till.callWith(u"GetLineLength", n) == "true/true/0/1", "GetLineLength(narrow text)",
             till.callWith(u"GetLineLength", n));
    const std::string broken = till.callWith(u"Close", [] {
      // Static, because the returned record still points at this text after the lambda ends. The
      // length of 7 covers six letters and a high surrogate with nothing to pair it.
      static char16_t text[] = {u'z', u'e', u'l', u'v', u'a', u'r', 0xD800};
      Variant v = stale(kPwstr);
      v.wideText() = text;
      v.textLength() = 7;
      return v;
    }());
    // Code 9 and not 3: the value does count as text here, unlike the stale tags above.
    c.expect(broken == "true/false/9/0", "Close(unpaired surrogate, no zero)", broken);
  }

  c.section("a memory manager that refuses");
  {
    // The refusal is armed immediately before the call that should meet it, so no other allocation
    // uses it up.
    memory.failNext(1);
    char16_t host[] = {u'h', 0};
    char16_t* name = host;
    const bool registered = till.component().registerExtensionAs(&name);
    // A refused call must leave name on the host's own buffer, hence the comparison of pointers
    // and not of text.
    c.expect(!registered && name == host, "RegisterExtensionAs", registered ? "true" : "false, pointer kept");
    memory.failNext(1);
    Variant p[1];
    Variant r;
    emu.clearJournal();
    const bool opened = till.component().callAsFunc(till.component().findMethod(u"Open"), &r, p, 1) && r.boolean();
    const std::string journal = emu.journal();
    const int closes = occurrences(journal, "\"export\":\"zelvar3_close\"");
    // Parameter 0 must stay empty, as there was no memory for the identifier that would go into
    // it.
    c.expect(!opened && p[0].vt() == kEmpty && closes == 2, "Open",
             std::string(opened ? "true" : "false") + ", " + std::to_string(closes) +
                 " closes (the earlier and the unnamed connection)");
    // Shows that the component still answers after the refusal, with the same code 3 as in the
    // first section.
    const std::string after = till.callWith(u"GetLineLength", stale(kI4));
    c.expect(after == "true/false/3/0", "GetLineLength(I4) after", after);
  }
}

}  // namespace th
