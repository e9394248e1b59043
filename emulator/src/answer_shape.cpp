/*
 * Checks a configuration's table of answer members to withhold, then applies it by erasing those
 * members from an answer's data.
 */
#include "answer_shape.h"

#include "export_names.h"

namespace zemu {

using nlohmann::json;

namespace {

constexpr const char* kEveryExport = "*";

// Without a dot the whole member goes. "sales.check_total" splits at index 5, so only check_total
// is erased, and only when sales is an object. Erasing an absent key does nothing.
void drop(json& data, const std::string& member) {
  const std::size_t dot = member.find('.');
  if (dot == std::string::npos) {
    data.erase(member);
    return;
  }
  const auto counter = data.find(member.substr(0, dot));
  if (counter != data.end() && counter->is_object()) counter->erase(member.substr(dot + 1));
}

}  // namespace

bool parse_leave_out(const json& value, LeaveOut& out) {
  if (!value.is_object()) return false;
  // Filled apart from out, so a bad entry met late leaves out untouched.
  LeaveOut parsed;
  for (auto it = value.begin(); it != value.end(); ++it) {
    ExportShape shape;
    if (it.key() != kEveryExport && !find_export(it.key(), shape)) return false;
    if (!it.value().is_array()) return false;
    std::vector<std::string>& members = parsed.by_export[it.key()];
    for (const json& member : it.value()) {
      if (!member.is_string() || member.get<std::string>().empty()) return false;
      members.push_back(member.get<std::string>());
    }
  }
  out = std::move(parsed);
  return true;
}

void leave_out(const LeaveOut& shape, const std::string& export_name, json& data) {
  // Erasing by key throws on a non-object, and an answer without data holds null here.
  if (!data.is_object()) return;
  for (const char* name : {kEveryExport, export_name.c_str()}) {
    const auto it = shape.by_export.find(name);
    if (it == shape.by_export.end()) continue;
    for (const std::string& member : it->second) drop(data, member);
  }
}

}  // namespace zemu
