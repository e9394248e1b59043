#include "platform/ini_file.h"

#if !defined(_WIN32)
// Only the narrow form is used here; it needs none of SimpleIni's converters.
#define SI_NO_CONVERSION
#endif
#include <SimpleIni.h>

#include <new>

#include "platform/own_files.h"
#include "platform/platform.h"
#include "platform/utf.h"

namespace platform {

#if defined(_WIN32)
using IniDocument = CSimpleIniW;
constexpr bool kStoredAsUtf8 = false;  // the ANSI code page
static const wchar_t* iniText(const WideString& text, std::wstring&) { return text.c_str(); }
static WideString fromIniText(const wchar_t* text) { return text; }
#else
using IniDocument = CSimpleIniA;
constexpr bool kStoredAsUtf8 = true;
static const char* iniText(const WideString& text, std::string& buffer) {
  buffer = utf16ToUtf8(text);
  return buffer.c_str();
}
static WideString fromIniText(const char* text) { return utf8ToUtf16(text); }
#endif
using IniString = std::basic_string<IniDocument::SI_CHAR_T>;

struct IniFile::Contents {
  IniDocument document{kStoredAsUtf8, /*multiKey*/ false, /*multiLine*/ false};
  Contents() { document.SetSpaces(true); }
};

IniFile::IniFile() : contents_(new Contents) {}

IniFile::~IniFile() = default;

bool IniFile::load(const WideString& path, OwnFile* why) {
  contents_->document.Reset();
  // Only a file the rules let configure the add-in: a FIFO would block the
  // read, a device never end it, another user's file set the log's path.
  OwnFile opened = OwnFile::failed;
  std::FILE* file = openOwnFileToRead(path, opened);
  if (why) *why = opened;
  if (!file) return false;
  SI_Error loaded = SI_FAIL;
  try {
    loaded = contents_->document.LoadFile(file);
  } catch (const std::bad_alloc&) {
  }
  std::fclose(file);
  if (loaded == SI_OK) return true;
  contents_->document.Reset();
  return false;
}

// SimpleIni reports its own failures as codes; only its containers can throw,
// and only when memory runs out. That ends the operation as a failure.
bool IniFile::value(const WideString& section, const WideString& key, WideString& out) const {
  try {
    IniString sectionText, keyText;
    const auto* found = contents_->document.GetValue(iniText(section, sectionText),
                                                     iniText(key, keyText), nullptr);
    if (!found) return false;
    out = fromIniText(found);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void IniFile::setValue(const WideString& section, const WideString& key, const WideString& value) {
  try {
    IniString sectionText, keyText, valueText;
    contents_->document.SetValue(iniText(section, sectionText), iniText(key, keyText),
                                 iniText(value, valueText));
  } catch (const std::bad_alloc&) {
  }
}

bool IniFile::save(const WideString& path) const {
  try {
    std::string bytes;
    if (contents_->document.Save(bytes, /*addSignature*/ false) != SI_OK) return false;
    return replaceOwnFile(path, bytes) == OwnFile::ok;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
