#pragma once
// The add-in's log as .log shows it: what was written since the last look,
// from the add-in's load on. The add-in names its file only once it is
// loaded (GetDescription's LogPath), so the sizes of the files it may use
// are taken before the load.
#include <map>
#include <string>

namespace zc {

class LogWatch {
 public:
  // Before the add-in loads: the file its configuration names, and the one
  // it would name by default.
  void beforeLoad();
  // The file the add-in writes, once it says so.
  void follow(const std::string& path);
  bool following() const { return !path.empty(); }
  const std::string& file() const { return path; }
  // What was added since the last look; false when the file cannot be read.
  bool news(std::string& text);

 private:
  std::map<std::string, size_t> before;  // size before the load; absent files as 0
  std::string path;
  size_t seen = 0;
};

}  // namespace zc
