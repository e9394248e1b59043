#pragma once
// Why Open failed, in plain words for the technician running the check: from
// Open's result code, the settings given and, when another register
// answered, that register's own serial number.
#include <string>

namespace zc {

struct OpenFailure {
  int code = -1;           // Open's result code; -1 when none was set
  std::string address;     // the setting Ipaddr as given
  std::string serial;      // the setting Serial as given
  std::string library;     // the device library's path; empty when the configuration names none
  std::string configFile;  // the device library's configuration file
};

std::string likelyCause(const OpenFailure& failure);

}  // namespace zc
