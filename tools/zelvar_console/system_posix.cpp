/*
 * Answers the console's needs for files, folders, clock and environment with POSIX calls, the C++
 * library and Linux's /proc. Failures come back as false, an empty text or a fallback path, and
 * the functions that remove things ignore them. The chosen program-data folder lives in the
 * process environment, where setProgramDataFolder() writes it and programDataFolder() reads it.
 */
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "system.h"

namespace zc {

const char* const kAddinFile = "libAddInZelvar64.so";
const char* const kLibraryFile = "libzelvar3.so";
const char* const kReplayLibraryFile = "libzelvar3_replay.so";
const char kSeparator = '/';

void prepareProcess() {}

bool inputIsTerminal() { return isatty(0) != 0; }

// Skips the program name, so argc has to be at least 1.
std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

std::string programFolder() {
  char buffer[PATH_MAX];
  // readlink() adds no closing zero, so the text is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

// Only puts the current folder in front and resolves nothing: "../x" in /home/a becomes
// /home/a/../x.
std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return path;
  return std::string(buffer) + "/" + path;
}

std::string programDataFolder() {
  const char* v = std::getenv("PROGRAMDATA");
  // A variable that is set but empty counts as not set.
  return v && *v ? v : "/var/lib";
}

bool setProgramDataFolder(const std::string& folder) { return setenv("PROGRAMDATA", folder.c_str(), 1) == 0; }

void write(std::FILE* stream, const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  // Flushed at once, so that output and error text appear in the order written.
  std::fflush(stream);
}

bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return !in.bad();
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

bool fileExists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

void removeFile(const std::string& path) { std::remove(path.c_str()); }

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

void removeEmptyFolder(const std::string& path) { rmdir(path.c_str()); }

std::string makeScratchFolder(const std::string& parent) {
  std::string base = parent;
  if (base.empty()) {
    const char* temporary = std::getenv("TMPDIR");
    base = temporary && *temporary ? temporary : "/tmp";
  }
  // mkdtemp() overwrites the six X characters in place, so it needs a writable copy that ends in a
  // zero. It both picks an unused name and makes the folder.
  std::string pattern = base + (base.back() == '/' ? "" : "/") + "zelvar-replay-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void removeFolderTree(const std::string& path) {
  std::error_code ignored;
  // The overload with an error code reports failure there instead of throwing.
  std::filesystem::remove_all(path, ignored);
}

int64_t nowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::string localTimeText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  char text[32];
  // strftime() returns 0 when the text does not fit, which leaves the buffer unusable.
  if (!localtime_r(&t, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local)) return std::string();
  return text;
}

std::string configFileText(const std::string& utf8) { return utf8; }
std::string configFileUtf8(const std::string& bytes) { return bytes; }

}  // namespace zc
