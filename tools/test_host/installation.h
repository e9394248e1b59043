#pragma once
// The files an integrator's installation leaves under the program-data
// folder: the device library's configuration and the add-in's own.
#include <string>

namespace th {

struct Installation {
  std::string programData;  // as the library sees it
  std::string maker() const;
  std::string componentFolder() const;
  // Writes library\config naming the device library file.
  void setDeviceLibrary(const std::string& path) const;
  // Writes AddInZelvar\config with the log path and switch.
  void setLog(const std::string& path, bool enabled) const;
  std::string defaultLogPath() const;
};

std::string readFile(const std::string& path);
// Size of a file, 0 when missing.
size_t fileSize(const std::string& path);

}  // namespace th
