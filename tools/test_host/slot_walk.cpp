// Every slot of the component, called by index as the host calls it.
#include <string>

#include "checks.h"
#include "host_kit/component.h"
#include "host_kit/emulator_control.h"
#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/till.h"
#include "host_kit/utf.h"
#include "host_kit/variant.h"
#include "scenarios.h"

namespace th {

using namespace host_kit;

namespace {
std::string str(long v) { return std::to_string(v); }
std::string yes(bool v) { return v ? "true" : "false"; }
}  // namespace

// Takes the component through one whole life: exports, creation, memory manager, init, calls,
// done, destroy. The steps share the memory manager, the locale and the last error code, so moving
// one can change what later ones see. The walk goes on past a failed check; only a missing
// component ends it early.
void walkSlots(Library& lib, Checks& c) {
  MemoryManager memory;

  c.section("exports");
  // The pointers are compared as well as the text: both calls must hand out the same buffer.
  const char16_t* names = lib.getClassNames();
  const char16_t* again = lib.getClassNames();
  c.expect(toUtf8(names) == "AddInZelvar" && names == again, "GetClassNames() twice",
           quoted(toUtf8(names)) + (names == again ? ", same buffer" : ", different buffers"));

  // Must start null: the call with an unknown name is expected to fill it, while a filled pointer
  // makes the next call answer 0 and leave it alone.
  void* object = nullptr;
  std::u16string other = u"SomethingElse";
  long made = lib.getClassObject(other.c_str(), &object);
  c.expect(made != 0 && object != nullptr, "GetClassObject(\"SomethingElse\", &empty)",
           made != 0 ? "non-zero, component created" : "0");
  void* before = object;
  long second = lib.getClassObject(u"AddInZelvar", &object);
  c.expect(second == 0 && object == before, "GetClassObject(\"AddInZelvar\", &filled)", str(second));
  if (!object) return;
  Component comp(object);

  c.section("IInitDoneBase");
  c.expect(comp.getInfo() == 2000, "GetInfo()", str(comp.getInfo()));
  // Asked for twice: without a memory manager the call must refuse, and with one the text must lie
  // in a block that memory owns.
  char16_t* ext = nullptr;
  bool reg = comp.registerExtensionAs(&ext);
  c.expect(!reg, "RegisterExtensionAs() before setMemManager", yes(reg));
  c.expect(!comp.setMemManager(nullptr), "setMemManager(null)", "false");
  c.expect(comp.setMemManager(memory.object()), "setMemManager(manager)", "true");
  reg = comp.registerExtensionAs(&ext);
  c.expect(reg && toUtf8(ext) == "Zelvar" && memory.owns(ext), "RegisterExtensionAs()",
           yes(reg) + ", " + quoted(toUtf8(ext)) + (memory.owns(ext) ? " in host memory" : " NOT host memory"));
  int dummyConnection = 0;
  c.expect(comp.init(&dummyConnection), "Init(connection)", "true");

  c.section("ILanguageExtenderBase: properties");
  c.expect(comp.getNProps() == 0, "GetNProps()", str(comp.getNProps()));
  c.expect(comp.findProp(u"Any") == -1, "FindProp(\"Any\")", str(comp.findProp(u"Any")));
  c.expect(comp.getPropName(0, 0) == nullptr, "GetPropName(0, 0)", "null");
  Variant v;
  c.expect(!comp.getPropVal(0, &v) && !comp.setPropVal(0, &v), "GetPropVal(0) / SetPropVal(0)", "false");
  c.expect(!comp.isPropReadable(0) && !comp.isPropWritable(0), "IsPropReadable(0) / IsPropWritable(0)",
           "false");

  c.section("ILanguageExtenderBase: methods");
  // Valid numbers thus run from 0 to 23, and 24 serves below as the first one out of range.
  c.expect(comp.getNMethods() == 24, "GetNMethods()", str(comp.getNMethods()));
  struct Find { const char16_t* name; const char* shown; long expected; };
  // Both language names lead to the same number, 5. OPEN must give -1, so the search is
  // case-sensitive, and so must an empty name.
  const Find finds[] = {{u"Open", "Open", 5}, {u"Подключить", "Подключить", 5},
                        {u"ProcessCheck", "ProcessCheck", 14}, {u"OPEN", "OPEN", -1}, {u"", "", -1}};
  for (const Find& f : finds) {
    long got = comp.findMethod(f.name);
    c.expect(got == f.expected, std::string("FindMethod(\"") + f.shown + "\")", str(got));
  }
  struct Name { long number, alias; const char* expected; };
  // Alias 0 asks for the English name and 1 for the Russian one. A null expected text means the
  // call must return a null pointer, as for alias 2 or the numbers 24 and -1.
  const Name namesWanted[] = {{14, 0, "ProcessCheck"}, {14, 1, "СформироватьЧек"}, {0, 0, "GetInterfaceRevision"},
                              {14, 2, nullptr}, {24, 0, nullptr}, {-1, 1, nullptr}};
  for (const Name& n : namesWanted) {
    const char16_t* got = comp.getMethodName(n.number, n.alias);
    bool ok = n.expected ? (got && toUtf8(got) == n.expected && memory.owns(got)) : got == nullptr;
    c.expect(ok, "GetMethodName(" + str(n.number) + ", " + str(n.alias) + ")",
             got ? quoted(toUtf8(got)) + (memory.owns(got) ? " in host memory" : " NOT host memory") : "null");
  }
  struct Count { long number, expected; };
  // Numbers out of range give 0, the same answer as method 0, which takes no parameters.
  const Count counts[] = {{0, 0}, {14, 4}, {11, 3}, {23, 2}, {-1, 0}, {24, 0}};
  for (const Count& n : counts)
    c.expect(comp.getNParams(n.number) == n.expected, "GetNParams(" + str(n.number) + ")",
             str(comp.getNParams(n.number)));
  c.expect(comp.hasRetVal(23) && !comp.hasRetVal(24), "HasRetVal(23) / HasRetVal(24)",
           yes(comp.hasRetVal(23)) + " / " + yes(comp.hasRetVal(24)));
  c.expect(!comp.getParamDefValue(14, 0, &v), "GetParamDefValue(14, 0)", "false");
  Variant procParams[1];
  c.expect(!comp.callAsProc(5, procParams, 1), "CallAsProc(Open)", "false");

  c.section("CallAsFunc");
  Variant result;
  bool called = comp.callAsFunc(0, &result, nullptr, 0);
  c.expect(called && result.vt() == kI4 && result.i4() == 3001, "CallAsFunc(GetInterfaceRevision)",
           yes(called) + ", tag " + str(result.vt()) + ", " + str(result.i4()));
  Variant two[2];
  Variant untouched;
  // A marker tag: if the refused call wrote to the result, 77 would be gone.
  untouched.vt() = 77;
  called = comp.callAsFunc(1, &untouched, two, 2);
  c.expect(!called && untouched.vt() == 77, "CallAsFunc(GetDescription, 2 params)",
           yes(called) + (untouched.vt() == 77 ? ", result untouched" : ", result written"));
  c.expect(!comp.callAsFunc(24, &result, two, 1), "CallAsFunc(24)", "false");
  c.expect(!comp.callAsFunc(19, &result, two, 2), "CallAsFunc(PrintCheckCopy, 2 params)", "false");

  Variant one[1];
  // The call itself is accepted and its boolean result is false; code 4 must then be waiting for
  // the GetLastError checks below.
  called = comp.callAsFunc(22, &result, one, 1);
  c.expect(called && result.vt() == kBool && !result.boolean(), "CallAsFunc(OpenCashDrawer)",
           yes(called) + ", tag " + str(result.vt()) + ", " + yes(result.boolean()));
  // Calls method 2, which returns the code and writes its text to the one parameter. Code 4 is
  // wanted at all three uses, so reading must not clear it, and a change of locale may alter only
  // the text.
  auto lastError = [&](const char* expectedText, const std::string& label) {
    Variant message[1];
    Variant r;
    bool ok = comp.callAsFunc(2, &r, message, 1);
    std::string text = message[0].textUtf8();
    c.expect(ok && r.vt() == kI4 && r.i4() == 4 && text == expectedText && memory.owns(message[0].wideText()),
             label, str(r.i4()) + ", " + quoted(text));
  };
  lastError("Unsupported", "CallAsFunc(GetLastError)");
  comp.setLocale(u"ru_RU");
  lastError("Не поддерживается", "SetLocale(\"ru_RU\"), CallAsFunc(GetLastError)");
  comp.setLocale(u"en_US");
  lastError("Unsupported", "SetLocale(\"en_US\"), CallAsFunc(GetLastError)");

  std::u16string id = u"zelvar1";
  Variant lineParams[2];
  lineParams[0].setText(id);
  lineParams[1].vt() = kI4;
  called = comp.callAsFunc(23, &result, lineParams, 2);
  Variant message[1];
  Variant r;
  // Called directly, as lastError insists on code 4 and this failure must give 7.
  comp.callAsFunc(2, &r, message, 1);
  c.expect(called && !result.boolean() && r.i4() == 7, "CallAsFunc(GetLineLength) without a device library",
           yes(result.boolean()) + ", then GetLastError " + str(r.i4()) + " " + quoted(message[0].textUtf8()));

  c.section("teardown");
  comp.done();
  // A copy, since destroyObject must null the pointer it is given; the nulled copy then serves for
  // the second call, which must answer -1.
  void* ptr = object;
  long destroyed = lib.destroyObject(&ptr);
  c.expect(destroyed == 0 && ptr == nullptr, "DestroyObject(&component)", str(destroyed));
  c.expect(lib.destroyObject(&ptr) == -1, "DestroyObject(&empty)", "-1");
  // Nothing in this walk releases a text, so the live count must still equal the allocation count
  // after the component is gone. The test for more than 0 keeps 0 == 0 from passing.
  c.expect(memory.allocations() > 0 && memory.liveBlocks() == memory.allocations(),
           "every text came from the host's memory manager",
           str(static_cast<long>(memory.allocations())) + " blocks allocated");
}

}  // namespace th
