#include "library_config.h"

#include "system.h"

namespace zc {

namespace {
std::string join(const std::string& a, const std::string& b) {
  return a.empty() || a.back() == kSeparator ? a + b : a + kSeparator + b;
}
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  const size_t b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
std::string lower(std::string s) {
  for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

LibraryConfig::LibraryConfig() {
  const std::string maker = join(programDataFolder(), "Zelvar Engineering");
  folder = join(maker, "library");
  path = join(folder, "config");
  savedCopy = path + ".zelvar_console-saved";
  noneMarker = path + ".zelvar_console-none";
}

std::string LibraryConfig::configuredLibrary() const {
  std::string text;
  if (!readFile(path, text)) return std::string();
  bool inSection = false;
  std::string found;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      inSection = lower(trimmed(line.substr(1, line.find(']') - 1))) == "library";
      continue;
    }
    const size_t eq = line.find('=');
    if (inSection && eq != std::string::npos && lower(trimmed(line.substr(0, eq))) == "path")
      found = trimmed(line.substr(eq + 1));
  }
  return found;
}

void LibraryConfig::recoverInterruptedRun() {
  std::string earlier;
  if (readFile(savedCopy, earlier)) {
    if (writeFile(path, earlier)) removeFile(savedCopy);
  } else if (fileExists(noneMarker)) {
    removeFile(path);
    removeFile(noneMarker);
  }
}

bool LibraryConfig::pointAt(const std::string& library, std::string& error) {
  recoverInterruptedRun();
  std::string earlier;
  const bool had = readFile(path, earlier);
  if (had && configuredLibrary() == library) return true;  // nothing to change
  bool saved;
  if (had) {
    saved = writeFile(savedCopy, earlier);
  } else {
    makeFolder(programDataFolder());
    makeFolder(join(programDataFolder(), "Zelvar Engineering"));
    makeFolder(folder);
    saved = writeFile(noneMarker, "");
  }
  if (!saved) {
    error = "cannot write beside " + path + " (run as a user who may write there" +
            std::string(kSeparator == '/' ? ", or choose the folder with --programdata" : "") + ")";
    return false;
  }
  pointed = true;
  if (!writeFile(path, configFileText("[library]\r\npath = " + library + "\r\n"))) {
    restore();
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void LibraryConfig::restore() {
  if (!pointed) return;
  pointed = false;
  recoverInterruptedRun();
}

}  // namespace zc
