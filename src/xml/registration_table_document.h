#pragma once
// The registration table GetDataKKT returns: attributes on the root Parameters.
#include <cstdint>
#include <string>

#include "xml/output_document.h"

namespace xml {

class RegistrationTableDocument : public OutputDocument {
 public:
  RegistrationTableDocument();

  void setKktSerialNumber(const std::string& v);
  void setFirmwareVersion(const std::string& v);
  void setAgentTypes(std::uint32_t bits);
  void setFnSerialNumber(const std::string& v);
  void setKktNumber(const std::string& v);
  // All ten flags from the mode byte and the extended mode byte.
  void setRegistrationFlags(std::uint32_t mode, std::uint32_t extendedMode);
  void setTaxationSystems(std::uint32_t bits);
  void setFiscal(bool v);
  void setCompanyName(const std::string& v);
  void setInn(const std::string& v);
  void setSaleAddress(const std::string& v);
  void setSaleLocation(const std::string& v);
  void setOfdCompany(const std::string& v);
  void setOfdCompanyInn(const std::string& v);
  void setFnsUrl(const std::string& v);
  void setSenderEmail(const std::string& v);
  void setAutomaticNumber(const std::string& v);
  void setDocumentNumber(std::uint32_t n);
  void setDateTime(std::int64_t seconds);
  // The device's FFD codes; a code without a text leaves the attribute out.
  void setFfdVersionKkt(std::uint32_t code);
  void setFfdVersionFn(std::uint32_t code);
};

}  // namespace xml
