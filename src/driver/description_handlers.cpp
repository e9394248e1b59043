// The methods that describe the driver and take its settings; none needs a
// device, and none changes the result code.
#include "addin/addin_zelvar.h"
#include "addin/host_values.h"
#include "addin/texts.h"
#include "platform/utf.h"
#include "xml/description_documents.h"
#include "zlog/log.h"

namespace {
constexpr const char* kDownloadUrl = "https://www.zelvar-engineering.example/support/drivers";
}

// Fills one record from the add-in's texts, the object's own fields and constants; params[0] is
// only the slot for the answer. mainDriverInstalled is true only while the device interface exists
// and reports its library loaded.
bool AddInZelvar::getDescription(tVariant* params) {
  xml::DriverDescription d;
  d.name = addin::text(addin::kTextDriverName);
  d.description = addin::text(addin::kTextDriverDescription);
  d.mainDriverInstalled = deviceLoaded();
  d.driverVersion = driverVersion;
  d.componentVersion = ZELVAR_ADDIN_VERSION;
  d.downloadUrl = kDownloadUrl;
  d.logEnabled = logEnabled;
  d.logPath = platform::utf16ToUtf8(logPath);
  return setString(&params[0], xml::driverDescriptionXml(d));
}

// The answer is built from the captions alone, so the stored serial number and address are not
// part of it.
bool AddInZelvar::getParameters(tVariant* params) {
  xml::SettingsCaptions captions;
  captions.page = addin::text(addin::kTextSettingsPage);
  captions.group = addin::text(addin::kTextSettingsGroup);
  captions.serial = addin::text(addin::kTextSerialCaption);
  captions.ipAddress = addin::text(addin::kTextIpCaption);
  return setString(&params[0], xml::settingsXml(captions));
}

// Compares the name with the table exactly and writes through the matching row's member pointer:
// "Serial" sets serialNumber, while "serial" matches no row and returns false with nothing
// changed.
bool AddInZelvar::setParameter(tVariant* params) {
  struct Setting {
    const char* name;
    std::string AddInZelvar::*member;
  };
  static const Setting settings[] = {
      {"Serial", &AddInZelvar::serialNumber},
      {"Ipaddr", &AddInZelvar::ipAddress},
  };
  std::string name;
  if (!addin::readText(params[0], name) || name.empty()) return false;
  for (const Setting& s : settings) {
    if (name != s.name) continue;
    std::string value;
    // Read into a local first, so a value that cannot be read leaves the stored setting as it was.
    if (!addin::readText(params[1], value)) return false;
    this->*s.member = value;
    ZLOG("AddInZelvar::setParameter", name, ": ", value);
    return true;
  }
  return false;
}

bool AddInZelvar::getAdditionalActions(tVariant* params) {
  const std::string actions = xml::actionsXml();
  ZLOG("AddInZelvar::getAdditionalActions", actions, "(", actions.size(), ")");
  return setString(&params[0], actions);
}

// Refuses whatever action is asked for, without looking at the parameters.
bool AddInZelvar::doAdditionalAction(tVariant*) { return false; }
