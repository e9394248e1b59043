#pragma once
// An INI file in the platform's own flavour of SimpleIni: wide characters
// stored in the ANSI code page with CRLF line ends on Windows, UTF-8 with LF on
// Linux. Both compare section and key names without regard to letter case,
// keep one value per key, read no multi-line values and write " = ". Comments
// and sections keep their order when the contents are saved again.
#include <memory>

#include "platform/wide.h"

namespace platform {

enum class OwnFile;

class IniFile {
 public:
  IniFile();
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Replaces the contents with the file's; false, with empty contents, when the
  // file is missing, cannot be read or may not be read
  // (platform/own_files.h): `why` says which.
  bool load(const WideString& path, OwnFile* why = nullptr);
  // False when the section or the key is missing.
  bool value(const WideString& section, const WideString& key, WideString& out) const;
  // Replaces any earlier value; adds the section and key when missing.
  void setValue(const WideString& section, const WideString& key, const WideString& value);
  // Writes the whole contents as a new file renamed over the old one, under
  // the rules of the add-in's own files; false, with the old file as it was,
  // when it cannot be written whole or may not be replaced.
  bool save(const WideString& path) const;

 private:
  struct Contents;
  std::unique_ptr<Contents> contents_;
};

}  // namespace platform
