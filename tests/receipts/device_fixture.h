#pragma once
// A component bound to the emulator as the host sets it up: library
// configured, Init, settings, Open, and a shift opened on the register. Each
// test starts from a reset register and reads back the raw requests the
// register received.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "addin/method_table.h"
#include "support/device_till.h"

// One task or call the register received: the export without its
// "zelvar3_" prefix and the request text as sent.
struct DeviceCall {
  std::string call;
  std::string request;
  bool operator==(const DeviceCall& o) const { return call == o.call && request == o.request; }
};
std::ostream& operator<<(std::ostream& out, const DeviceCall& c);

class ComponentOnRegister : public ::testing::Test, public HostedComponent {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Calls a method with texts for parameters; `out` (may be null) names the
  // index of an output parameter, returned in *written.
  bool callWithTexts(addin::MethodId method, const std::vector<std::string>& texts,
                     std::string* written = nullptr, int outIndex = -1);

  bool processCheck(const std::string& package, std::string* output = nullptr);
  bool processCorrectionCheck(const std::string& package, std::string* output = nullptr);
  bool printTextDocument(const std::string& package);
  int32_t lastCode() const { return code(); }

  // The calls since the last clear, polls and the reads of the register's last
  // document (the baseline a lost answer is told by) left out.
  static std::vector<DeviceCall> deviceCalls();
  // Requests of one export (named without "zelvar3_") since the last clear.
  static std::vector<std::string> requestsOf(const std::string& call) {
    return emulator().requestsOf("zelvar3_" + call);
  }
  static size_t countOf(const std::string& call) { return requestsOf(call).size(); }
  static EmulatorControl& emulator() { return EmulatorControl::instance(); }

  std::string deviceId;
  int32_t handle = 0;
  RawRegister direct;  // the same module as the component's, for set-up calls on its handle
};

// The final answer of the last task (its last poll), parsed.
nlohmann::json lastTaskAnswer();
// A receipt package: the Parameters element, the children of Positions, the
// attributes of Payments.
std::string receiptPackage(const std::string& parameters, const std::string& positions,
                           const std::string& payments);
