#pragma once
// The three fixed documents with which the driver describes itself.
#include <string>

namespace xml {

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
