#pragma once
// A till for the recovery suites: a component from GetClassObject, driven
// through its slots with the emulator as its device library, and the
// register's state file, which shows whether a document is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/method_table.h"
#include "support/device_till.h"

namespace recovery {

using nlohmann::json;

constexpr const char* kCashier = "<InputParameters><Parameters CashierName=\"Кассир\"/></InputParameters>";

inline std::string receipt(int positions) {
  std::string lines;
  for (int i = 0; i < positions; ++i)
    lines += "<FiscalString Name=\"Хлеб\" Quantity=\"1\" PriceWithDiscount=\"45\" AmountWithDiscount=\"45\" "
             "DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"4.09\" PaymentMethod=\"4\" "
             "CalculationSubject=\"1\"/>";
  return "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\"/>"
         "<Positions>" + lines + "</Positions><Payments Cash=\"" + std::to_string(45 * positions) +
         "\" ElectronicPayment=\"0\" PrePayment=\"0\" PostPayment=\"0\" Barter=\"0\"/></CheckPackage>";
}

// A file of the test program's own in its program-data folder.
inline platform::WideString programDataFile(const std::string& name) {
  platform::WideString root;
  EXPECT_TRUE(platform::getEnv(wide("ZELVAR_TEST_PROGRAMDATA"), root));
  return testfiles::join(root, name);
}

inline platform::WideString stateFile(const char* name) {
  installEmulatorAsDeviceLibrary();
  return programDataFile(std::string(name) + "-register.json");
}

// What the register's state file says of its document: true when one is open.
inline bool documentOpen(const platform::WideString& state) {
  const json j = json::parse(testfiles::readFile(state), nullptr, false);
  return j.is_object() && j["register"]["document"].value("open", false);
}

// A host's component: GetClassObject, the memory manager, Init, the settings.
class Till : public HostedComponent {
 public:
  explicit Till(const platform::WideString& state, json device = json::object()) {
    installEmulatorAsDeviceLibrary();
    resetEmulator(std::move(device), {{"serial", kTillSerial}, {"state_file", platform::utf16ToUtf8(state)}});
    EXPECT_TRUE(bindToEmulator(*this, true));
  }

  // A method with texts for its parameters; `out` names one whose text is
  // handed back in *written.
  bool call(long method, const std::vector<std::string>& texts, std::string* written = nullptr, int out = -1) {
    return callTexts(method, texts, written, out);
  }
  bool openShift(const std::string& id) { return call(addin::kOpenShift, {id, kCashier, ""}); }
  bool processCheck(const std::string& id, const std::string& package, std::string* output = nullptr) {
    return call(addin::kProcessCheck, {id, "", package, ""}, output, 3);
  }
};

}  // namespace recovery
