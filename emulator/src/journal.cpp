/*
 * Holds the latest calls in a queue that drops from the front, and renders them as one JSON array,
 * leaving out fields that do not apply.
 */
#include "journal.h"

namespace zemu {

void Journal::add(JournalEntry entry) {
  entries_.push_back(std::move(entry));
  while (entries_.size() > kLimit) entries_.pop_front();
}

std::string Journal::text() const {
  nlohmann::json list = nlohmann::json::array();
  for (const JournalEntry& e : entries_) {
    nlohmann::json j = {{"export", e.export_name}, {"handle", e.handle}, {"request", e.request},
                        {"answer", e.answer},      {"result", e.result}};
    if (e.timeout >= 0) j["timeout"] = e.timeout;
    if (e.task) j["task"] = *e.task;
    if (!e.note.empty()) j["note"] = e.note;
    list.push_back(std::move(j));
  }
  // Invalid UTF-8 from a caller is replaced here; the default handler would throw and lose the
  // whole text.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zemu
