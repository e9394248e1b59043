#pragma once
// Every call of a device export, oldest first, as the caller saw it.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zemu {

struct JournalEntry {
  std::string export_name;
  int handle = 0;
  int timeout = -1;                // -1: the export takes none
  nlohmann::json request;          // the request text, or null
  std::string answer;
  int result = 0;
  std::optional<int> task;         // the task given out or asked about
  std::string note;                // why the library or the device refused
};

class Journal {
 public:
  static constexpr size_t kLimit = 10000;  // the oldest entries go beyond this
  void add(JournalEntry entry);
  void clear() { entries_.clear(); }
  std::string text() const;

 private:
  std::deque<JournalEntry> entries_;
};

}  // namespace zemu
