#include "config/addin_config.h"

#include "platform/platform.h"

using platform::WideChar;
using platform::WideString;

namespace config {
namespace {

const WideChar* const kMakerFolder = WIDE_TEXT("Zelvar Engineering");
const WideChar* const kComponentFolder = WIDE_TEXT("AddInZelvar");
const WideChar* const kLibraryFolder = WIDE_TEXT("library");
const WideChar* const kFileName = WIDE_TEXT("config");
const WideChar* const kLogFileName = WIDE_TEXT("AddInZelvar.log");
const WideChar* const kLogs = WIDE_TEXT("logs");
const WideChar* const kLibrary = WIDE_TEXT("library");
const WideChar* const kPath = WIDE_TEXT("path");
const WideChar* const kEnabled = WIDE_TEXT("enabled");

// PD, separator, maker folder, separator; empty when the program-data folder
// is unknown.
WideString makerFolder() {
  WideString folder = programDataFolder();
  if (folder.empty()) return folder;
  if (folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
  folder += kMakerFolder;
  folder += platform::kPathSeparator;
  return folder;
}

// The maker folder, subfolder, separator; empty when the folder is unknown.
WideString makerSubfolder(const WideChar* subfolder) {
  WideString folder = makerFolder();
  if (folder.empty()) return folder;
  folder += subfolder;
  folder += platform::kPathSeparator;
  return folder;
}

// Each missing level below the program-data folder: the maker's folder is
// not there on a machine without the device library's installation.
void createFolders(const WideString& maker, const WideString& component) {
  for (const WideString* folder : {&maker, &component})
    if (!platform::isDirectory(*folder)) platform::createDirectory(*folder);
}

}  // namespace

WideString programDataFolder() { return platform::programDataFolder(); }

WideString readLibraryPath() {
  const WideString folder = makerSubfolder(kLibraryFolder);
  if (folder.empty()) return {};
  platform::IniFile ini;
  WideString path;
  if (!ini.load(folder + kFileName)) return {};
  if (!ini.value(kLibrary, kPath, path)) return {};
  return path;
}

bool readBoolean(const WideString& text) {
  if (text.empty()) return false;
  switch (text[0]) {
    case '1': case 'T': case 't': case 'Y': case 'y':
      return true;
    case 'o': case 'O':
      return text.size() > 1 && (text[1] == 'n' || text[1] == 'N');
    default:
      return false;
  }
}

AddInConfig::AddInConfig() : folder_(makerSubfolder(kComponentFolder)) {
  if (!available()) return;
  filePath_ = folder_ + kFileName;
  createFolders(makerFolder(), folder_);
  ini_.load(filePath_);
}

WideString AddInConfig::getLogPath() const {
  WideString path;
  ini_.value(kLogs, kPath, path);
  return path;
}

WideString AddInConfig::defaultLogPath() const {
  return available() ? folder_ + kLogFileName : WideString();
}

void AddInConfig::setLogPath(const WideString& path) { ini_.setValue(kLogs, kPath, path); }

void AddInConfig::setLogEnabled(bool enabled) {
  ini_.setValue(kLogs, kEnabled, enabled ? WIDE_TEXT("true") : WIDE_TEXT("false"));
}

bool AddInConfig::isLogEnabled() const {
  WideString value;
  return ini_.value(kLogs, kEnabled, value) && readBoolean(value);
}

bool AddInConfig::save() const { return available() && ini_.save(filePath_); }

}  // namespace config
