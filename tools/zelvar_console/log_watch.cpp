#include "log_watch.h"

#include "config_files.h"
#include "system.h"

namespace zc {

namespace {
size_t sizeOf(const std::string& path) {
  std::string text;
  return readFile(path, text) ? text.size() : 0;
}
}  // namespace

void LogWatch::beforeLoad() {
  const std::string folder = makerFolder("AddInZelvar");
  std::string config;
  const std::string named =
      readFile(joinPath(folder, "config"), config) ? iniValue(configFileUtf8(config), "logs", "path") : std::string();
  for (const std::string& p : {named, joinPath(folder, "AddInZelvar.log")})
    if (!p.empty()) before[p] = sizeOf(p);
}

void LogWatch::follow(const std::string& file) {
  path = file;
  auto it = before.find(file);
  // A file not foreseen: only what comes from now on is known to be this run's.
  seen = it != before.end() ? it->second : sizeOf(file);
}

bool LogWatch::news(std::string& text) {
  std::string all;
  if (path.empty() || !readFile(path, all)) return false;
  text = all.size() >= seen ? all.substr(seen) : all;  // a shorter file was started anew
  seen = all.size();
  return true;
}

}  // namespace zc
