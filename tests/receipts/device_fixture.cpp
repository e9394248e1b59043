/*
 * Brings a component and an emulated register to a known state before each test, then turns host
 * calls and the register's journal into plain values to compare. SetUp leaves deviceId and handle
 * for the same connection; the process and print helpers pass deviceId to callWithTexts.
 * deviceCalls and lastTaskAnswer read the emulator's journal, so what they report depends on when
 * it was last cleared.
 */
#include "device_fixture.h"

#include <ostream>

#include "codes/result_codes.h"

std::ostream& operator<<(std::ostream& out, const DeviceCall& c) {
  return out << c.call << " " << c.request;
}

void ComponentOnRegister::SetUp() {
  ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
  resetEmulator({{"serial", kTillSerial}, {"time", 1766397600}});
  writeEmulatorLibraryConfig();
  ASSERT_TRUE(bindToEmulator(*this));
  deviceId = open();
  ASSERT_FALSE(deviceId.empty());
  // The handle is the number after the first six characters of the id; std::stoi throws if no
  // digits follow them.
  handle = std::stoi(deviceId.substr(6));
  ASSERT_TRUE(direct.load());
  // The shift is opened on the component's handle but past the component, and the journal is
  // cleared afterwards, so a test sees only its own calls.
  ASSERT_EQ(codes::kOk, direct.library.callTask(handle, device::kFremuOpenShift, R"({"user_name":"Смена"})").code);
  emulator().clearJournal();
}

void ComponentOnRegister::TearDown() { component.reset(); }

bool ComponentOnRegister::callWithTexts(addin::MethodId method, const std::vector<std::string>& texts,
                               std::string* written, int outIndex) {
  TextParams params(texts, outIndex);
  tVariant result = emptyValue();
  const bool called = component->CallAsFunc(method, &result, params.data(), params.count());
  EXPECT_TRUE(called);
  if (written && outIndex >= 0) {
    // The marker keeps an output that received no text apart from one that received an empty text.
    const tVariant& out = params[outIndex];
    *written = out.vt == VTYPE_PWSTR ? textOf(out) : std::string("<untouched>");
  }
  return called && result.vt == VTYPE_BOOL && result.bVal;
}

bool ComponentOnRegister::processCheck(const std::string& package, std::string* output) {
  std::string written;
  const bool ok = callWithTexts(addin::kProcessCheck, {deviceId, "", package, ""}, &written, 3);
  if (output) *output = written;
  return ok;
}

bool ComponentOnRegister::processCorrectionCheck(const std::string& package, std::string* output) {
  std::string written;
  const bool ok = callWithTexts(addin::kProcessCorrectionCheck, {deviceId, package, ""}, &written, 2);
  if (output) *output = written;
  return ok;
}

bool ComponentOnRegister::printTextDocument(const std::string& package) {
  return callWithTexts(addin::kPrintTextDocument, {deviceId, package});
}

std::vector<DeviceCall> ComponentOnRegister::deviceCalls() {
  std::vector<DeviceCall> calls;
  for (const JournalCall& c : emulator().journalCalls(false)) {
    if (c.exportName == "zelvar3_get_fdstate") continue;
    // rfind with position 0 matches only at the start, so "zelvar3_fremu_add_item" loses 8
    // characters and a name without the prefix stays whole.
    calls.push_back({c.exportName.substr(c.exportName.rfind("zelvar3_", 0) == 0 ? 8 : 0), c.request});
  }
  return calls;
}

nlohmann::json lastTaskAnswer() {
  nlohmann::json last;
  // Later polls overwrite earlier ones, so the last answer remains; with no poll in the journal
  // the result is a null JSON value.
  for (const auto& entry : EmulatorControl::instance().journal())
    if (entry.value("export", "") == "zelvar3_fremu_query") last = nlohmann::json::parse(entry.value("answer", "{}"));
  return last;
}

std::string receiptPackage(const std::string& parameters, const std::string& positions,
                           const std::string& payments) {
  // The parts are joined without escaping, so callers pass ready XML and can pass a faulty element
  // on purpose.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CheckPackage>" + parameters + "<Positions>" +
         positions + "</Positions><Payments " + payments + "/></CheckPackage>";
}
