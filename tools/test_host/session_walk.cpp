// A device session through the host interface, against the emulator as the
// configured device library: what an integrator sees at a till.
#include <chrono>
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

namespace {

// The emulator is loaded with this serial and the till is given the same one, so Open is expected
// to succeed; the last refusal sets another. It stays text because its leading zeros count.
constexpr const char* kSerial = "0012345678";

std::string str(long v) { return std::to_string(v); }
std::string yes(bool v) { return v ? "true" : "false"; }

// The host kit's till with the record-level calls of this walk.
class SessionTill : public Till {
 public:
  using Till::Till;
  // A method whose first parameter is an out text: that text.
  std::string text(const char16_t* name, long count, bool* ok) {
    // Open and GetDescription pass one record, DeviceTest passes two, and only the first is read
    // back. A count above 2 would run past the array.
    Variant p[2];
    *ok = call(name, p, count);
    return p[0].textUtf8();
  }
  // A method of the identifier and, when given, one more record read back.
  bool withId(const char16_t* name, const std::string& id, long count, Variant* extra = nullptr) {
    // The named string lives until the method returns, so the text outlasts the call even if a
    // record merely points at it.
    std::u16string wideId = toUtf16(id);
    Variant p[3];
    p[0].setText(wideId);
    if (extra) p[1] = *extra;
    bool ok = call(name, p, count);
    // Copied back after a failed call too, so the caller sees whatever the method left in the
    // record.
    if (extra) *extra = p[1];
    return ok;
  }
};

std::string firstPathElement() {
  std::string path = getEnvironment("PATH");
  // Without a separator find gives npos, and substr then returns the whole path as its one
  // element.
  return path.substr(0, path.find(kListSeparator));
}

std::string directoryOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  // The last slash of either kind is cut off with the file name: /kit/lib.so gives /kit. A bare
  // file name comes back unchanged.
  return cut == std::string::npos ? path : path.substr(0, cut);
}

}  // namespace

// The settings are written before the add-in is loaded. The walk loads the emulator from the same
// path the add-in is configured with, so the tape and journal read here show what the add-in's
// calls did. If either library fails to load, the walk ends there.
void walkSession(const SessionOptions& o, Checks& c) {
  Installation inst{getEnvironment("PROGRAMDATA")};
  const std::string emulator = nativePath(o.emulator);
  inst.setDeviceLibrary(emulator);
  const std::string logPath = o.logPath.empty() ? inst.defaultLogPath() : nativePath(o.logPath);
  inst.setLog(logPath, true);
  // The file may already hold records, so its size now marks where this run's begin. The log
  // section cuts at this offset, and the file may only grow until then: substr throws when the
  // offset lies past the end.
  const size_t logStart = fileSize(logPath);

  EmulatorControl emu;
  if (!loadEmulator(emu, emulator, std::string("{\"serial\":\"") + kSerial + "\"}", c)) return;

  Library lib;
  if (!loadAddin(lib, nativePath(o.addin), c)) return;
  MemoryManager memory;

  c.section("start-up");
  // The search path is the first GetClassNames' work, not the loader's.
  const std::string dir = directoryOf(emulator);
  // The separator is part of the counted text, so a longer folder name with the same beginning is
  // not taken for a copy. The process has to start without this element in PATH, or the first
  // check already finds one.
  const std::string element = dir + kListSeparator;
  startAndJoinThreads(4);
  c.expect(occurrences(getEnvironment("PATH"), element) == 0, "PATH after load and 4 threads",
           str(occurrences(getEnvironment("PATH"), element)) + " copies of the library's folder");
  lib.getClassNames();
  // On Windows a starting thread is announced to the loaded libraries. Threads between two
  // GetClassNames calls would therefore reveal a folder added again per thread or per call;
  // exactly one copy may remain.
  startAndJoinThreads(4);
  lib.getClassNames();
  c.expect(firstPathElement() == dir && occurrences(getEnvironment("PATH"), element) == 1,
           "PATH after GetClassNames, 4 threads, GetClassNames",
           "first element " + quoted(firstPathElement()) + ", " +
               str(occurrences(getEnvironment("PATH"), element)) + " copy");
  {
    SessionTill till(lib, memory);
    int connection = 0;
    c.expect(till.component().init(&connection), "Init(connection)", "true");
    bool ok = false;
    const std::string d = till.text(u"GetDescription", 1, &ok);
    c.expect(ok && d.find("MainDriverInstalled=\"true\"") != std::string::npos &&
                 d.find("DriverVersion=\"3.1.12\"") != std::string::npos,
             "GetDescription", d.substr(d.find("MainDriverInstalled"), 60));

    c.section("session");
    c.expect(till.setParameter("Serial", kSerial), "SetParameter(\"Serial\", \"" + std::string(kSerial) + "\")",
             "true");
    c.expect(till.setParameter("Ipaddr", "127.0.0.1"), "SetParameter(\"Ipaddr\", \"127.0.0.1\")", "true");
    const auto started = std::chrono::steady_clock::now();
    const std::string id = till.text(u"Open", 1, &ok);
    // rfind from position 0 matches only at the start, and a size above 6 demands something after
    // the prefix, as in zelvar1.
    c.expect(ok && id.rfind("zelvar", 0) == 0 && id.size() > 6, "Open", yes(ok) + ", " + quoted(id));
    Variant length;
    // withId copies the record in with this tag and copies it back, so the 48 is read from the
    // same variant.
    length.vt() = kI4;
    ok = till.withId(u"GetLineLength", id, 2, &length);
    c.expect(ok && length.i4() == 48, "GetLineLength(" + id + ", I4)", yes(ok) + ", " + str(length.i4()));
    const std::string test = till.text(u"DeviceTest", 2, &ok);
    c.expect(ok && test == std::string("Зельвар-К20 версия 3.1.12; зав.номер ") + kSerial, "DeviceTest",
             quoted(test));
    // Emptied first, so that a non-empty tape can only come from the X report.
    emu.clearTape();
    ok = till.withId(u"PrintXReport", id, 2);
    const std::string tape = emu.tape();
    c.expect(ok && !tape.empty(), "PrintXReport(" + id + ")",
             yes(ok) + ", code " + str(till.lastError()) + ", the tape shows:");
    if (o.verbose) std::printf("%s\n", tape.c_str());
    ok = till.withId(u"Close", id, 1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    c.expect(ok && till.lastError() == 0, "Close(" + id + ")", yes(ok));
    std::printf("Open to Close (with line length, test, X report): %.1f ms\n", ms);

    c.section("refusals");
    c.expect(!till.withId(u"Close", id, 1) && till.lastError() == 3, "Close(" + id + ") again",
             "false, code " + str(till.lastError()));
    {
      std::u16string broken = u"zelvar1";
      // Index 3 is the letter v; the high surrogate put there is followed by a plain a, so the
      // text is not valid UTF-16. Code 9 tells this apart from the code 3 of a closed identifier.
      broken[3] = static_cast<char16_t>(0xD800);  // an unpaired surrogate
      Variant p[1];
      p[0].setText(broken);
      ok = till.call(u"Close", p, 1);
      std::string message;
      const long code = till.lastError(&message);
      c.expect(!ok && code == 9, "Close(text with an unpaired surrogate)",
               yes(ok) + ", " + str(code) + " " + quoted(message));
    }
    {
      Variant r;
      Variant p[1];
      c.expect(!till.component().callAsFunc(24, &r, p, 1), "CallAsFunc(24)", "false, logged as (null)");
    }
    till.setParameter("Serial", "0000000000");
    // From here the journal holds just the refused Open. One open and one close in it show that
    // the device handle was released again although the host got no identifier to close.
    emu.clearJournal();
    std::string message;
    Variant out[1];
    ok = till.call(u"Open", out, 1);
    const long code = till.lastError(&message);
    const std::string journal = emu.journal();
    const int opens = occurrences(journal, "\"export\":\"zelvar3_open\"");
    const int closes = occurrences(journal, "\"export\":\"zelvar3_close\"");
    c.expect(!ok && code == 2 && opens == 1 && closes == 1, "Open with a wrong serial number",
             yes(ok) + ", " + str(code) + " " + quoted(message) + ", " + str(opens) + " open, " + str(closes) +
                 " close");
  }

  c.section("log");
  const std::string log = readFile(logPath).substr(logStart);
  // These depend on the steps above: the (null) record, for one, comes from CallAsFunc(24).
  // Dropping such a step fails its record here.
  for (const char* record : {"log started", "call Open as func", "call (null) as func", "ZelvarIntf::open", "AddInZelvar::openDevice",
                             "Search library in "}) {
    c.expect(log.find(record) != std::string::npos, std::string("log has \"") + record + "\"", logPath);
  }
  if (logPath.size() > 4 && logPath.compare(logPath.size() - 4, 4, ".csv") == 0) {
    // The header stands at the top of the file, which the slice of this run misses when the log
    // existed before, so the whole file is read.
    const std::string whole = readFile(logPath);
    c.expect(whole.rfind("Date;Time;Severity;TID;This;Function;Message", 0) == 0, "CSV log header",
             whole.substr(0, whole.find('\n')));
  }
  if (o.verbose) {
    std::printf("\n-- log records of this run (%s):\n%s", logPath.c_str(), log.c_str());
  }
}

void walkWithoutLibrary(const SessionOptions& o, Checks& c) {
  Installation inst{getEnvironment("PROGRAMDATA")};
  inst.setDeviceLibrary(nativePath(o.emulator));  // a path that names no file
  Library lib;
  if (!loadAddin(lib, nativePath(o.addin), c)) return;
  MemoryManager memory;
  SessionTill till(lib, memory);
  int connection = 0;
  c.expect(till.component().init(&connection), "Init(connection) with a missing device library", "true");
  bool ok = false;
  const std::string d = till.text(u"GetDescription", 1, &ok);
  c.expect(ok && d.find("MainDriverInstalled=\"false\" DriverVersion=\"\"") != std::string::npos,
           "GetDescription", "MainDriverInstalled false, DriverVersion empty");
  Variant length;
  length.vt() = kI4;
  // The count also picks the withId overload in the loop: 1 passes the identifier alone, 2 adds
  // the I4 record.
  const struct { const char16_t* name; const char* shown; long count; } methods[] = {
      {u"Open", "Open", 1}, {u"Close", "Close", 1}, {u"DeviceTest", "DeviceTest", 2},
      {u"PrintXReport", "PrintXReport", 2}, {u"GetLineLength", "GetLineLength", 2}};
  for (const auto& m : methods) {
    // No session was ever opened as zelvar1, yet the expected code is 7 and not the 3 of an
    // unknown identifier: the missing library has to be reported first.
    ok = m.count == 1 ? till.withId(m.name, "zelvar1", 1) : till.withId(m.name, "zelvar1", 2, &length);
    std::string message;
    const long code = till.lastError(&message);
    c.expect(!ok && code == 7, m.shown, yes(ok) + ", " + str(code) + " " + quoted(message));
  }
}

}  // namespace th
