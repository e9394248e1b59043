// A host thread without COM, and a library configuration in the current
// folder: the add-in finds the program-data folder all the same, leaves COM
// as it found it, and never takes a configuration from the current folder.
#include <cstdio>
#include <string>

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

void walkWithoutCom(const SessionOptions& o, Checks& c) {
  const std::string emulator = nativePath(o.emulator);
  Installation system{getEnvironment("PROGRAMDATA")};
  system.setDeviceLibrary(system.maker() + kSeparator + "missing" + kSeparator + "zelvar3.dll");
  std::remove((system.componentFolder() + kSeparator + "config").c_str());
  // What a relative fallback would read: the current folder's own maker folder.
  Installation here{""};
  here.setDeviceLibrary(emulator);

  c.section("no COM on the host's thread");
  c.expect(!threadHasCom(), "COM before loading", threadHasCom() ? "initialised" : "none");
  Library lib;
  if (!loadAddin(lib, nativePath(o.addin), c)) return;
  lib.getClassNames();
  MemoryManager memory;
  void* object = nullptr;
  c.expect(lib.getClassObject(u"AddInZelvar", &object) != 0 && object, "GetClassObject", "created");
  if (!object) return;
  Component comp(object);
  comp.setMemManager(memory.object());
  int connection = 0;
  c.expect(comp.init(&connection), "Init(connection)", "true");
  const std::string written = readFile(system.componentFolder() + kSeparator + "config");
  c.expect(written.find("[logs]") == 0, "component configuration in the program-data folder",
           written.empty() ? "not written" : "written");

  Variant p[1];
  Variant r;
  comp.callAsFunc(comp.findMethod(u"GetDescription"), &r, p, 1);
  const std::string d = p[0].textUtf8();
  c.expect(d.find("MainDriverInstalled=\"false\"") != std::string::npos,
           "GetDescription: the current folder's library not bound", d.substr(d.find("MainDriverInstalled"), 30));
  c.expect(!moduleLoaded(emulator), "the current folder's library in the process",
           moduleLoaded(emulator) ? "loaded" : "not loaded");
  Variant out[1];
  const bool opened = comp.callAsFunc(comp.findMethod(u"Open"), &r, out, 1) && r.boolean();
  Variant m[1];
  comp.callAsFunc(comp.findMethod(u"GetLastError"), &r, m, 1);
  c.expect(!opened && r.i4() == 7, "Open", std::string(opened ? "true" : "false") + ", " + std::to_string(r.i4()));
  c.expect(!threadHasCom(), "COM after the calls", threadHasCom() ? "left initialised" : "none");
  lib.destroyObject(&object);
  std::remove("Zelvar Engineering/library/config");
}

}  // namespace th
