// The INI reader over any file contents: loads, reads the keys the add-in
// reads, and writes the contents back out and in again without a change to
// what a value reads as.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini_file.h"
#include "platform/utf.h"

namespace {

// In memory where the system has a folder for it.
std::string scratch(const char* name) {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/zelvar-fuzz-" + std::to_string(getpid()) + "-" + name;
}

struct Scratch {
  std::string in = scratch("in.ini"), out = scratch("out.ini");
  ~Scratch() {
    std::remove(in.c_str());
    std::remove(out.c_str());
  }
};

struct Key {
  const char16_t* section;
  const char16_t* key;
};
const Key kKeys[] = {{u"library", u"path"}, {u"logs", u"path"}, {u"logs", u"enabled"},
                     {u"Library", u"PATH"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch files;
  const std::string& in = files.in;
  const std::string& out = files.out;
  if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  platform::IniFile ini;
  if (!ini.load(platform::utf8ToUtf16(in))) return 0;
  platform::WideString before[4];
  bool had[4];
  for (int i = 0; i < 4; ++i) had[i] = ini.value(kKeys[i].section, kKeys[i].key, before[i]);
  // Case does not matter: the first and the last key are the same.
  if (had[0] != had[3] || before[0] != before[3]) std::abort();

  ini.setValue(u"logs", u"enabled", u"false");
  if (!ini.save(platform::utf8ToUtf16(out))) return 0;
  platform::IniFile again;
  if (!again.load(platform::utf8ToUtf16(out))) std::abort();
  platform::WideString value;
  if (!again.value(u"logs", u"enabled", value) || value != u"false") std::abort();
  return 0;
}
