#pragma once
// A component bound to the emulator with its device open, as a host leaves it
// after Open; the emulator's clock stands, and the journal starts empty. A
// raw register of its own makes the documents another till would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/device_till.h"
#include "support/log_capture.h"
#include "support/local_time_text.h"

using nlohmann::json;

constexpr long long kClock = 1766400000;  // where the emulator's clock stands

class Till : public ::testing::Test, public HostedComponent {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resets the emulator with this configuration (over the fixture's) and opens anew.
  void resetDevice(const json& config = json::object());

  // A host parameter of each kind; texts keep their storage in the fixture.
  tVariant text(const std::string& utf8);
  static tVariant i4(int32_t v);

  // Calls a method by its English name; the parameters as they are after the call.
  using HostedComponent::call;
  bool call(const char* method, std::vector<tVariant>& params);
  // A method of the form (identifier, operation parameters, out document).
  bool callWithDocument(const char* method, const std::string& parameters, std::string& document);

  // A whole document of this doc_kind and amount (ten-thousandths), made on
  // a second connection of the register's own, as another till would.
  void makeDocument(int docKind, long long amount);

  // The raw request texts the emulator received for an export, in order.
  static std::vector<std::string> requests(const std::string& exportName) {
    return emulator().requestsOf(exportName, "(none)");
  }
  // The names of the exports called since the journal was last cleared.
  static std::vector<std::string> exportsCalled() { return emulator().exportsCalled(); }

  static EmulatorControl& emulator() { return EmulatorControl::instance(); }

  std::string id;  // the device identifier Open gave
  std::unique_ptr<LogCapture> log;
  RawRegister side;

 private:
  std::vector<std::unique_ptr<platform::WideString>> texts;
};

// OutputParameters/Parameters with these attributes (and children, if any).
std::string outputDocument(const std::string& attributes, const std::string& children = "");
