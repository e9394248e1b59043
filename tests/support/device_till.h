#pragma once
// A component with the emulator as its device library, set up as a host
// does: the test's program-data folder names the emulator, the log is off,
// the settings name the emulator's register, and Init has bound the library.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/addin_zelvar.h"
#include "emulator_control.h"
#include "support/program_data.h"
#include "support/test_memory.h"
#include "support/variants.h"

constexpr const char* kTillSerial = "0012345678";

// Writes the two configuration files once per test program.
inline void installEmulatorAsDeviceLibrary() {
  static const bool installed = [] {
    const platform::WideString root = testProgramData();
    const platform::WideString maker = testfiles::join(root, "Zelvar Engineering");
    for (const char* sub : {"library", "AddInZelvar"})
      std::filesystem::create_directories(testfiles::fsPath(testfiles::join(maker, sub)));
    testfiles::writeFile(testfiles::join(testfiles::join(maker, "library"), "config"),
                         "[library]\npath = " + platform::utf16ToUtf8(EmulatorControl::instance().path()) + "\n");
    testfiles::writeFile(testfiles::join(testfiles::join(maker, "AddInZelvar"), "config"),
                         "[logs]\npath = " + platform::utf16ToUtf8(testfiles::join(root, "till.log")) +
                             "\nenabled = false\n");
    return true;
  }();
  (void)installed;
}

class DeviceTill {
 public:
  explicit DeviceTill(const nlohmann::json& device = nlohmann::json::object()) {
    installEmulatorAsDeviceLibrary();
    nlohmann::json config = device;
    config["serial"] = kTillSerial;
    EmulatorControl::instance().reset(config);
    component = std::make_unique<AddInZelvar>();
    component->setMemManager(&memory);
    EXPECT_TRUE(component->Init(&connection));
    EXPECT_TRUE(setParameter("Serial", kTillSerial));
    EXPECT_TRUE(setParameter("Ipaddr", "127.0.0.1"));
  }

  bool call(long method, std::vector<tVariant>& params, tVariant& result) {
    result = emptyValue();
    return component->CallAsFunc(method, &result, params.empty() ? nullptr : params.data(),
                                 static_cast<long>(params.size()));
  }
  // A method answering VTYPE_BOOL: its value, false when refused.
  bool callBool(long method, std::vector<tVariant>& params) {
    tVariant r;
    return call(method, params, r) && r.vt == VTYPE_BOOL && r.bVal;
  }
  bool setParameter(const std::string& name, const std::string& value) {
    platform::WideString n = wide(name), v = wide(value);
    std::vector<tVariant> p = {textValue(n), textValue(v)};
    return callBool(4, p);
  }
  // Open: the identifier handed over, or "" when it failed.
  std::string open() {
    std::vector<tVariant> p(1, emptyValue());
    if (!callBool(5, p)) return std::string();
    return p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
  }
  // A method whose parameter 0 is the identifier; the others as given.
  bool withId(long method, const std::string& id, std::vector<tVariant> rest = {}) {
    platform::WideString text = wide(id);
    rest.insert(rest.begin(), textValue(text));
    const bool ok = callBool(method, rest);
    last = rest;
    return ok;
  }
  int32_t lastError(std::string* message = nullptr) {
    IMemoryManager* honest = &memory;
    component->setMemManager(honest);
    std::vector<tVariant> p(1, emptyValue());
    tVariant r;
    EXPECT_TRUE(call(2, p, r));
    if (message) *message = p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
    return r.lVal;
  }

  TestMemory memory;
  int connection = 0;
  std::unique_ptr<AddInZelvar> component;
  // The parameters of the last withId call, as the method left them.
  std::vector<tVariant> last;
};

inline EmulatorControl& emulator() { return EmulatorControl::instance(); }
