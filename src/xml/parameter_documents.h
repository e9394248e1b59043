#pragma once
// The parameter documents the host passes in: the cashier's operation
// parameters and the registration table with its flags.
#include <array>
#include <cstdint>
#include <string>

namespace xml {

// The host's operation parameters: <any><Parameters CashierName=".." CashierINN=".."/></any>.

struct OperationParameters {
  // Never fails: unreadable text, no root or no Parameters child give empty texts.
  static OperationParameters parse(const std::string& text);

  std::string cashierName;
  std::string cashierInn;
};

// The ten flags of a registration table and the device's two mode bytes
// (fd_mode, fd_ext_mode) that carry them.

enum class ModeByte { Mode, Extended };

struct RegistrationFlag {
  const char* attribute;
  ModeByte byte;
  std::uint8_t mask;
};

// In the order the registration table document writes them.
extern const RegistrationFlag kRegistrationFlags[10];

// The registration table the host passes to OperationFN: attributes of the
// root element, whatever its name.

struct RegistrationTable {
  // Never fails: what is missing keeps its default, and `readable` tells
  // whether the text was one document with one root (see parseRoot) whose
  // RegistrationReasonCode, when not blank, is entirely a 32-bit number.
  static RegistrationTable parse(const std::string& text);

  // The two mode bytes built back from the flags.
  std::uint8_t modeByte(ModeByte byte) const;

  bool readable = false;
  std::string kktNumber;
  std::string fnSerialNumber;
  std::string companyName;
  std::string inn;
  std::string saleAddress;
  std::string saleLocation;
  std::string taxationSystems;  // bit list text
  std::string agentTypes;       // bit list text
  std::string ofdCompany;
  std::string ofdCompanyInn;
  std::string fnsUrl;
  std::string senderEmail;
  std::string automaticNumber;
  std::string cashierName;
  std::string cashierInn;
  std::int32_t registrationReasonCode = 0;
  // In the order of kRegistrationFlags.
  std::array<bool, 10> flags{};
};

}  // namespace xml
