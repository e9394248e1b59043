/*
 * Writes the configuration files of an installation and reads files back whole. The paths are
 * built from programData downwards, and the writers create the folders level by level before the
 * file.
 */
#include "installation.h"

#include <fstream>
#include <sstream>

#include "system.h"

namespace th {

namespace {
void writeFile(const std::string& path, const std::string& text) {
  // Binary mode keeps the "\r\n" in the texts as written; trunc replaces an earlier configuration.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
std::string join(const std::string& a, const std::string& b) {
  // An empty first part adds no separator, so an empty programData gives paths relative to the
  // current folder.
  return a.empty() || a.back() == kSeparator ? a + b : a + kSeparator + b;
}
}  // namespace

std::string Installation::maker() const { return join(programData, "Zelvar Engineering"); }
std::string Installation::componentFolder() const { return join(maker(), "AddInZelvar"); }

void Installation::setDeviceLibrary(const std::string& path) const {
  makeFolder(programData);
  makeFolder(maker());
  makeFolder(join(maker(), "library"));
  writeFile(join(join(maker(), "library"), "config"), "[library]\r\npath = " + path + "\r\n");
}

void Installation::setLog(const std::string& path, bool enabled) const {
  // Starts at maker(), so programData must already exist; setDeviceLibrary creates it.
  makeFolder(maker());
  makeFolder(componentFolder());
  writeFile(join(componentFolder(), "config"),
            "[logs]\r\npath = " + path + "\r\nenabled = " + (enabled ? "true" : "false") + "\r\n");
}

std::string Installation::defaultLogPath() const { return join(componentFolder(), "AddInZelvar.log"); }

std::string readFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t fileSize(const std::string& path) { return readFile(path).size(); }

}  // namespace th
