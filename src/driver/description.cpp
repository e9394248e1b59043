// The operations that describe the driver and take its settings; none needs
// a device.
#include "driver/description.h"

#include "device/zelvar_intf.h"
#include "platform/utf.h"
#include "xml/output_documents.h"
#include "zlog/log.h"

namespace driver {

namespace {
constexpr const char* kDownloadUrl = "https://www.zelvar-engineering.example/support/drivers";
}

void setLog(Connection& c, bool enabled, const platform::WideString& path) {
  c.logEnabled = enabled;
  c.logPath = path;
}

void setRecordFolder(Connection& c, const platform::WideString& folder) { c.record.setFolder(folder); }

void loadLibrary(Connection& c, const platform::WideString& path) {
  c.intf->load(path);
  if (c.intf->loaded()) c.driverVersion = c.intf->version();
}

std::string getDescription(const Connection& c, const DescriptionTexts& texts) {
  xml::DriverDescription d;
  d.name = texts.name;
  d.description = texts.description;
  d.mainDriverInstalled = deviceLoaded(c);
  d.driverVersion = c.driverVersion;
  d.componentVersion = ZELVAR_ADDIN_VERSION;
  d.downloadUrl = kDownloadUrl;
  d.logEnabled = c.logEnabled;
  d.logPath = platform::utf16ToUtf8(c.logPath);
  return xml::driverDescriptionXml(d);
}

std::string getParameters(const xml::SettingsCaptions& captions) {
  return xml::settingsXml(captions);
}

bool setParameter(Connection& c, const Text& name, const Text& value) {
  struct Setting {
    const char* name;
    std::string Connection::*member;
  };
  static const Setting settings[] = {
      {"Serial", &Connection::serialNumber},
      {"Ipaddr", &Connection::ipAddress},
  };
  if (name.given != Given::Yes || name.value.empty()) return false;
  for (const Setting& s : settings) {
    if (name.value != s.name) continue;
    if (value.given != Given::Yes) return false;
    c.*s.member = value.value;
    ZLOG(name.value, ": ", value.value);
    return true;
  }
  return false;
}

std::string getAdditionalActions() {
  const std::string actions = xml::actionsXml();
  ZLOG(actions, "(", actions.size(), ")");
  return actions;
}

}  // namespace driver
