#pragma once
// The documents the driver hands back: the result documents on their common
// ground, and the fixed documents with which the driver describes itself.
#include <cstdint>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace xml {

// Common ground of the result documents: a document parsed from its fixed
// template, an element that carries the attributes, one writer per value form
// (setting an attribute again replaces its value where it stands), and
// compact printing.

class OutputDocument {
 public:
  OutputDocument(const OutputDocument&) = delete;
  OutputDocument& operator=(const OutputDocument&) = delete;

  // One line of UTF-8: the template's declaration, then the elements.
  std::string toText() const;

 protected:
  // `templateText` must parse; `underRoot` puts the attributes on the root's
  // first child element instead of the root.
  OutputDocument(const char* templateText, bool underRoot);
  ~OutputDocument();

  void setText(const char* name, const std::string& value);
  void setBool(const char* name, bool value);
  void setSigned(const char* name, std::int32_t value);    // "%d"
  void setUnsigned(const char* name, std::uint32_t value); // "%u"
  void setReal(const char* name, double value);            // "%.17g"
  void setDateTime(const char* name, std::int64_t seconds);

  tinyxml2::XMLDocument& document() { return *doc_; }
  tinyxml2::XMLElement& target() { return *target_; }

 private:
  std::unique_ptr<tinyxml2::XMLDocument> doc_;
  tinyxml2::XMLElement* target_ = nullptr;
};

// The result document of a receipt: OutputParameters/Parameters with the
// receipt's fiscal data.

class ReceiptOutputDocument : public OutputDocument {
 public:
  ReceiptOutputDocument();

  void setCheckNumber(std::uint32_t n);
  void setShiftNumber(std::uint32_t n);
  void setFiscalSign(std::uint32_t n);
  void setDateTime(std::int64_t seconds);

  using OutputDocument::toText;
};

// The result document of the shift, status and settlement operations:
// OutputParameters/Parameters, plus the counter elements of a shift close.

class ShiftOutputDocument : public OutputDocument {
 public:
  ShiftOutputDocument();

  void setDateTime(std::int64_t seconds);
  void setShiftNumber(std::uint32_t n);
  void setShiftState(std::int32_t state);
  void setFnError(bool v);
  void setFnFail(bool v);
  void setFnOverflow(bool v);
  void setCashBalance(double amount);
  void setBacklogDocumentsCounter(std::uint32_t count);
  void setBacklogDocumentFirstNumber(std::uint32_t n);
  void setBacklogDocumentFirstDateTime(std::int64_t seconds);
  void setCheckNumber(std::uint32_t n);
  void setShiftClosingCheckNumber(std::uint32_t n);

  // Appends CountersOperationType<type> with its one Parameters child as the
  // last child of Parameters.
  void addCounters(int type, std::uint32_t checkCount, double checksTotal,
                   std::uint32_t correctionCount, double correctionsTotal);
};

// The registration table GetDataKKT returns: attributes on the root Parameters.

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

// The three fixed documents with which the driver describes itself.

struct DriverDescription {
  std::string name;
  std::string description;
  bool mainDriverInstalled = false;
  std::string driverVersion;
  std::string componentVersion;
  std::string downloadUrl;
  bool logEnabled = false;
  std::string logPath;
};

struct SettingsCaptions {
  std::string page;
  std::string group;
  std::string serial;
  std::string ipAddress;
};

std::string driverDescriptionXml(const DriverDescription& d);
std::string settingsXml(const SettingsCaptions& captions);
std::string actionsXml();

}  // namespace xml
