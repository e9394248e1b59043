#pragma once
// The suites' fixtures on the emulator, one family set up as a host does:
// the test's program-data folder names the emulator as the device library,
// the emulator starts from a reset, then
//   - a component bound to it (bindToEmulator: a HostedComponent with the
//     host's memory manager, Init and the register's settings; DeviceTill
//     takes every step at once),
//   - a driver connection bound to it (bindConnectionToEmulator),
//   - a raw register, the library on a connection of its own (RawRegister).
// Each step stands alone, so a suite's fixture takes the ones it needs in
// its own order. The journal has one reader, EmulatorControl.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "driver/connection.h"
#include "driver/description.h"
#include "support/emulator_control.h"
#include "support/hosted_component.h"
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

// What a host does with a new component: its memory manager, Init, then the
// register's serial number and address.
template <typename Component, typename Memory>
bool setUpComponent(Component& component, Memory& memory, int& connection) {
  component.setMemManager(&memory);
  return component.Init(&connection) &&
         callWithTextParams(component, addin::kSetParameter, {"Serial", kTillSerial}) &&
         callWithTextParams(component, addin::kSetParameter, {"Ipaddr", kTillAddress});
}

// A driver connection bound the same way, without a component: the emulator
// as its device library and the register's settings.
inline void bindConnectionToEmulator(driver::Connection& device) {
  driver::loadLibrary(device, EmulatorControl::instance().path());
  driver::setParameter(device, {"Serial"}, {kTillSerial});
  driver::setParameter(device, {"Ipaddr"}, {kTillAddress});
}

// A component bound to the emulator: made as a host makes it (by the class,
// or by GetClassObject), then its memory manager, Init and the register's
// settings. False when a step refused.
inline bool bindToEmulator(HostedComponent& till, bool byExports = false) {
  if (byExports)
    till.makeByExports();
  else
    till.make();
  return till.component && setUpComponent(*till.component, till.memory, till.connection);
}

// One bound to a reset emulator in one step.
class DeviceTill : public HostedComponent {
 public:
  explicit DeviceTill(const nlohmann::json& device = nlohmann::json::object()) {
    installEmulatorAsDeviceLibrary();
    resetEmulator(device, {{"serial", kTillSerial}});
    EXPECT_TRUE(bindToEmulator(*this));
  }

  // A method whose parameter 0 is the identifier; the others as given.
  bool withId(long method, const std::string& id, std::vector<tVariant> rest = {}) {
    platform::WideString text = wide(id);
    rest.insert(rest.begin(), textValue(text));
    const bool ok = callBool(method, rest);
    last = rest;
    return ok;
  }

  // The parameters of the last withId call, as the method left them.
  std::vector<tVariant> last;
};

// The register's own library on a connection of its own, as another till
// would hold it: for the set-up the component under test is not there to do.
struct RawRegister {
  bool load() {
    library.load(EmulatorControl::instance().path());
    return library.loaded();
  }
  // Connects at `address` and enters the register's mode: 0, or the code.
  codes::ResultCode connect(const char* address) {
    const device::Reply opened = library.open(address, kTillSerial);
    handle = opened.handle;
    return opened.code != codes::kOk ? opened.code : library.fremuEnter(handle).code;
  }
  void close() { library.close(handle); }

  device::ZelvarIntf library;
  std::int32_t handle = 0;
};

inline EmulatorControl& emulator() { return EmulatorControl::instance(); }
