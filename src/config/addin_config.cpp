#include "config/addin_config.h"

#include <string>

#include "platform/own_files.h"
#include "platform/platform.h"
#include "zlog/log.h"

using platform::WideChar;
using platform::WideString;

namespace config {
namespace {

const WideChar* const kMakerFolder = WIDE_TEXT("Zelvar Engineering");
const WideChar* const kComponentFolder = WIDE_TEXT("AddInZelvar");
const WideChar* const kLibraryFolder = WIDE_TEXT("library");
// The same file name is used in both the component folder and the library folder.
const WideChar* const kFileName = WIDE_TEXT("config");
const WideChar* const kLogFileName = WIDE_TEXT("AddInZelvar.log");
const WideChar* const kLogs = WIDE_TEXT("logs");
const WideChar* const kLibrary = WIDE_TEXT("library");
const WideChar* const kPath = WIDE_TEXT("path");
const WideChar* const kEnabled = WIDE_TEXT("enabled");
const WideChar* const kMaxSizeMb = WIDE_TEXT("max_size_mb");
const WideChar* const kMaxFiles = WIDE_TEXT("max_files");
const WideChar* const kMaskPersonalData = WIDE_TEXT("mask_personal_data");

// A numeric key of the logs section with its accepted range, both ends included; the fallback
// replaces anything outside it.
struct WholeKey {
  const WideChar* key;
  std::uint64_t fallback;
  std::uint64_t lowest;
  std::uint64_t highest;
};
// 1 TB at most: a size the till's disk cannot hold is no limit either.
constexpr std::uint64_t kMaxSizeMbHighest = 1u << 20;
// Zero is accepted here because it means no limit, whereas the file count below starts at 1.
const WholeKey kMaxSizeKey = {kMaxSizeMb, 10, 0, kMaxSizeMbHighest};
const WholeKey kMaxFilesKey = {kMaxFiles, 5, 1, 1000};

// Digits only, blanks around them allowed; the fallback otherwise.
std::uint64_t readWhole(const platform::IniFile& ini, const WholeKey& k) {
  WideString text;
  if (!ini.value(kLogs, k.key, text)) return k.fallback;
  std::size_t at = 0, end = text.size();
  while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
  while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  // A value of blanks only counts as absent; without this test it would be read as 0.
  if (at == end) return k.fallback;
  std::uint64_t value = 0;
  for (; at < end; ++at) {
    if (text[at] < '0' || text[at] > '9') return k.fallback;
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
    // Checked after each digit, so value is at most k.highest before the next multiplication and
    // cannot overflow however long the text is. With the limit 1048576, a row of nines is given up
    // at the seventh digit.
    if (value > k.highest) return k.fallback;
  }
  // The lower bound can be judged only once all digits are read: max_files = 0 gives 5, and 007
  // gives 7.
  return value < k.lowest ? k.fallback : value;
}

// PD, separator, maker folder, separator; empty when the program-data folder
// is unknown.
WideString makerFolder() {
  WideString folder = programDataFolder();
  if (folder.empty()) return folder;
  // The folder may already end in a separator, as a drive root does; a second one is not added.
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
    if (!platform::isDirectory(*folder)) platform::createOwnFolder(*folder);
}

// A file that is there but may not configure the add-in; missing or
// unreadable ones read as empty, as before.
bool refused(platform::OwnFile why) {
  return why != platform::OwnFile::ok && why != platform::OwnFile::failed;
}

}  // namespace

WideString programDataFolder() { return platform::programDataFolder(); }

WideString readLibraryPath() {
  const WideString folder = makerSubfolder(kLibraryFolder);
  if (folder.empty()) return {};
  platform::IniFile ini;
  WideString path;
  platform::OwnFile why = platform::OwnFile::failed;
  if (!ini.load(folder + kFileName, &why)) {
    if (refused(why))
      ZLOG_AS("AddInConfig::readLibraryPath", "the library's configuration is not read: ", platform::ownFileText(why));
    return {};
  }
  if (!ini.value(kLibrary, kPath, path)) return {};
  return path;
}

// Only the leading letters count: "yes" and "on" are true, while "off" and "enabled" are false.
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
  platform::OwnFile why = platform::OwnFile::failed;
  if (!ini_.load(filePath_, &why) && refused(why)) refusal_ = platform::ownFileText(why);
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
  // Both words are read back correctly by readBoolean, which looks at the first letter.
  ini_.setValue(kLogs, kEnabled, enabled ? WIDE_TEXT("true") : WIDE_TEXT("false"));
}

bool AddInConfig::isLogEnabled() const {
  WideString value;
  return ini_.value(kLogs, kEnabled, value) && readBoolean(value);
}

std::uint64_t AddInConfig::logMaxBytes() const {
  // The range caps the count at 2^20 MB, so the product is at most 2^40 and fits; the default 10
  // gives 10485760 bytes.
  return readWhole(ini_, kMaxSizeKey) * 1024 * 1024;
}

int AddInConfig::logMaxFiles() const { return static_cast<int>(readWhole(ini_, kMaxFilesKey)); }

bool AddInConfig::maskPersonalData() const {
  WideString value;
  if (!ini_.value(kLogs, kMaskPersonalData, value)) return true;
  // Only one of the four words turns it off: "full", "never" or a typing
  // slip keeps buyers' data out.
  std::size_t at = 0, end = value.size();
  while (at < end && (value[at] == ' ' || value[at] == '\t')) ++at;
  while (end > at && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
  std::string word;
  for (; at < end; ++at) {
    const WideChar c = value[at];
    if (c > 0x7F) return true;
    word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  for (const char* off : {"false", "0", "no", "off"})
    if (word == off) return false;
  return true;
}

bool AddInConfig::save() const { return available() && refusal_.empty() && ini_.save(filePath_); }

}  // namespace config
