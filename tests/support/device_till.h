#pragma once
// A component (or a typed session) bound to the emulator, set up as a host does: the test's
// program-data folder names the emulator as the device library, the
// emulator starts from a reset, the component gets the host's memory
// manager, Init and the register's settings, and Open connects it. Each
// step stands alone, so a suite's fixture takes the ones it needs in its
// own order; DeviceTill takes them all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "driver/session.h"
#include "support/emulator_control.h"
#include "support/program_data.h"
#include "support/test_memory.h"
#include "support/variants.h"

constexpr const char* kTillSerial = "0012345678";
constexpr const char* kTillAddress = "127.0.0.1";

// The library's configuration in the program-data folder names the emulator.
// testProgramData() clears the folder's configuration: call it once per set-up.
inline void writeEmulatorLibraryConfig(const platform::WideString& root = testProgramData()) {
  const platform::WideString folder = testfiles::join(testfiles::join(root, "Zelvar Engineering"), "library");
  std::filesystem::create_directories(testfiles::fsPath(folder));
  testfiles::writeFile(testfiles::join(folder, "config"),
                       "[library]\npath = " + platform::utf16ToUtf8(EmulatorControl::instance().path()) + "\n");
}

// The library's configuration and the component's own (its log off), once
// per test program.
inline void installEmulatorAsDeviceLibrary() {
  static const bool installed = [] {
    const platform::WideString root = testProgramData();
    writeEmulatorLibraryConfig(root);
    const platform::WideString folder = testfiles::join(testfiles::join(root, "Zelvar Engineering"), "AddInZelvar");
    std::filesystem::create_directories(testfiles::fsPath(folder));
    testfiles::writeFile(testfiles::join(folder, "config"),
                         "[logs]\npath = " + platform::utf16ToUtf8(testfiles::join(root, "till.log")) +
                             "\nenabled = false\n");
    return true;
  }();
  (void)installed;
}

// Resets the emulator to the fixture's configuration, with `over` on top.
inline void resetEmulator(nlohmann::json config, const nlohmann::json& over = nlohmann::json::object()) {
  config.update(over);
  EmulatorControl::instance().reset(config);
}

// Texts as a host's parameters, kept alive for the call; parameter `out`, if
// any, goes as an empty value for the method to write.
class TextParams {
 public:
  explicit TextParams(const std::vector<std::string>& texts, int out = -1) : storage(texts.size()) {
    for (size_t i = 0; i < texts.size(); ++i) {
      storage[i] = wide(texts[i]);
      values.push_back(textValue(storage[i]));
    }
    if (out >= 0) values[static_cast<size_t>(out)] = emptyValue();
  }
  // The values point into `storage`.
  TextParams(const TextParams&) = delete;
  TextParams& operator=(const TextParams&) = delete;

  tVariant* data() { return values.data(); }
  long count() const { return static_cast<long>(values.size()); }
  const tVariant& operator[](int index) const { return values[static_cast<size_t>(index)]; }

 private:
  std::vector<platform::WideString> storage;
  std::vector<tVariant> values;
};

// A boolean method with texts for its parameters: its value, false when
// refused; `out` names a parameter whose text is handed back in *written.
template <typename Component>
bool callWithTextParams(Component& component, long method, const std::vector<std::string>& texts,
                        std::string* written = nullptr, int out = -1) {
  TextParams params(texts, out);
  tVariant result = emptyValue();
  const bool ok = component.CallAsFunc(method, &result, params.data(), params.count()) &&
                  result.vt == VTYPE_BOOL && result.bVal;
  if (ok && written && out >= 0) *written = textOf(params[out]);
  return ok;
}

// GetLastError's code.
template <typename Component>
int32_t lastErrorOf(Component& component) {
  std::vector<tVariant> p(1, emptyValue());
  tVariant r = emptyValue();
  EXPECT_TRUE(component.CallAsFunc(addin::kGetLastError, &r, p.data(), 1));
  return r.lVal;
}

// What a host does with a new component: its memory manager, Init, then the
// register's serial number and address.
template <typename Component, typename Memory>
bool setUpComponent(Component& component, Memory& memory, int& connection) {
  component.setMemManager(&memory);
  return component.Init(&connection) &&
         callWithTextParams(component, addin::kSetParameter, {"Serial", kTillSerial}) &&
         callWithTextParams(component, addin::kSetParameter, {"Ipaddr", kTillAddress});
}

template <typename Memory>
bool createComponent(std::unique_ptr<AddInZelvar>& component, Memory& memory, int& connection) {
  component = std::make_unique<AddInZelvar>();
  return setUpComponent(*component, memory, connection);
}

// A typed session bound the same way, without a component: the emulator as
// its device library and the register's settings.
inline void bindSessionToEmulator(driver::Session& session) {
  session.loadLibrary(EmulatorControl::instance().path());
  session.setParameter({"Serial"}, {kTillSerial});
  session.setParameter({"Ipaddr"}, {kTillAddress});
}

// Open with `slot` as the host's output value: the identifier handed over,
// or "" when it failed.
template <typename Component>
std::string openDevice(Component& component, tVariant slot = emptyValue()) {
  std::vector<tVariant> p(1, slot);
  tVariant r = emptyValue();
  if (!component.CallAsFunc(addin::kOpen, &r, p.data(), 1) || r.vt != VTYPE_BOOL || !r.bVal)
    return std::string();
  return p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
}

class DeviceTill {
 public:
  explicit DeviceTill(const nlohmann::json& device = nlohmann::json::object()) {
    installEmulatorAsDeviceLibrary();
    resetEmulator(device, {{"serial", kTillSerial}});
    EXPECT_TRUE(createComponent(component, memory, connection));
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
    return callWithTextParams(*component, addin::kSetParameter, {name, value});
  }
  // Open: the identifier handed over, or "" when it failed.
  std::string open() { return openDevice(*component); }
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
