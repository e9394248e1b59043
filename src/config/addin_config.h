#pragma once
// The add-in's configuration: its own file (log path and switch) in the
// component folder, and the device library's file, which only names the
// library. Both live in the maker's folder under the program-data folder.
#include <cstdint>
#include <string>

#include "platform/ini_file.h"
#include "platform/wide.h"

namespace config {

// Program-data folder without a trailing separator; empty when unknown.
platform::WideString programDataFolder();

// The library file named by the device library's configuration; empty when the
// file, its section or its key is missing, or the program-data folder unknown.
platform::WideString readLibraryPath();

// A configuration switch: true when the text begins with 1, T, t, Y or y, or
// with "on" in any letter case; false otherwise, also for empty text.
bool readBoolean(const platform::WideString& text);

// One object per use, never kept: constructing it creates the maker's and the
// component's folder when missing and loads the component's file (missing,
// unreadable or no regular file: empty).
// When the program-data folder is unknown it touches no file: a path relative
// to the host's current folder would read and write whatever lies there.
class AddInConfig {
 public:
  AddInConfig();

  // False when the program-data folder is unknown: empty, and save writes nothing.
  bool available() const { return !folder_.empty(); }

  // Empty when the key is missing.
  platform::WideString getLogPath() const;
  platform::WideString defaultLogPath() const;
  void setLogPath(const platform::WideString& path);
  void setLogEnabled(bool enabled);
  // False when the key is missing.
  bool isLogEnabled() const;
  // `max_size_mb` (default 10; 0: no limit) and `max_files` (default 5) of
  // `logs`: a value that is not a whole number in range keeps the default.
  // The file's size limit in bytes.
  std::uint64_t logMaxBytes() const;
  int logMaxFiles() const;
  // `mask_personal_data` of `logs`: false only for "false", "0", "no" or
  // "off" (any case, blanks around it trimmed); true for anything else.
  bool maskPersonalData() const;
  // Writes the whole contents back as a new file renamed over the old; false,
  // the old file untouched, when it cannot or the file was refused.
  bool save() const;
  // Why the component's file was there and still not read (a link in its
  // path another user could have made, another user's file, a hard link);
  // empty when it was read or is missing. The log stays off then.
  const std::string& refusal() const { return refusal_; }

  // The component folder, ending in a separator, and the file inside it.
  const platform::WideString& folder() const { return folder_; }
  const platform::WideString& filePath() const { return filePath_; }

 private:
  platform::WideString folder_;
  platform::WideString filePath_;
  platform::IniFile ini_;
  std::string refusal_;
};

}  // namespace config
