/*
 * Builds folder paths and looks up single values in INI text that the caller has already read.
 */
#include "config_files.h"

#include "system.h"

namespace zc {

namespace {
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  const size_t b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
std::string lower(std::string s) {
  // Changes ASCII letters only, so the bytes of UTF-8 characters stay intact.
  for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder gives the name alone, with no separator that would make it a root path.
  return folder.empty() || folder.back() == kSeparator ? folder + name : folder + kSeparator + name;
}

std::string makerFolder(const std::string& name) {
  return joinPath(joinPath(programDataFolder(), "Zelvar Engineering"), name);
}

// The last match wins, even an empty one, and a missing key also gives an empty string.
std::string iniValue(const std::string& text, const std::string& section, const std::string& key) {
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
      // For "[Main]" find gives 5, so 4 characters are taken.
      inSection = lower(trimmed(line.substr(1, line.find(']') - 1))) == lower(section);
      continue;
    }
    // Splits at the first '=', so "a=b=c" gives "b=c".
    const size_t eq = line.find('=');
    if (inSection && eq != std::string::npos && lower(trimmed(line.substr(0, eq))) == lower(key))
      found = trimmed(line.substr(eq + 1));
  }
  return found;
}

}  // namespace zc
