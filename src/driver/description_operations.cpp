// The operations that describe the driver and take its settings; none needs
// a device.
#include "driver/session.h"
#include "platform/utf.h"
#include "xml/output_documents.h"
#include "zlog/log.h"

namespace driver {

namespace {
constexpr const char* kDownloadUrl = "https://www.zelvar-engineering.example/support/drivers";
}

// The caller supplies the name and description; the rest comes from the session's state and
// constants. The log path is held as UTF-16 and has to be converted for the record.
std::string Session::getDescription(const DescriptionTexts& texts) const {
  xml::DriverDescription d;
  d.name = texts.name;
  d.description = texts.description;
  d.mainDriverInstalled = deviceLoaded();
  d.driverVersion = driverVersion;
  d.componentVersion = ZELVAR_ADDIN_VERSION;
  d.downloadUrl = kDownloadUrl;
  d.logEnabled = logEnabled;
  d.logPath = platform::utf16ToUtf8(logPath);
  return xml::driverDescriptionXml(d);
}

std::string Session::getParameters(const xml::SettingsCaptions& captions) const {
  return xml::settingsXml(captions);
}

bool Session::setParameter(const Text& name, const Text& value) {
  // Each row ties a setting's name to a string field of the session, so another text setting needs
  // a new row and no change to the loop.
  struct Setting {
    const char* name;
    std::string Session::*member;
  };
  static const Setting settings[] = {
      {"Serial", &Session::serialNumber},
      {"Ipaddr", &Session::ipAddress},
  };
  if (name.given != Given::Yes || name.value.empty()) return false;
  for (const Setting& s : settings) {
    if (name.value != s.name) continue;
    // Tested before the assignment: a value that was not given keeps the old setting, while one
    // given as an empty string replaces it.
    if (value.given != Given::Yes) return false;
    this->*s.member = value.value;
    ZLOG(name.value, ": ", value.value);
    return true;
  }
  return false;
}

std::string Session::getAdditionalActions() const {
  const std::string actions = xml::actionsXml();
  ZLOG(actions, "(", actions.size(), ")");
  return actions;
}

}  // namespace driver
