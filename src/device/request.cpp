#include "device/request.h"

#include <nlohmann/json.hpp>

namespace device {

Request& Request::set(KeyId key, const std::string& value) {
  const char* name = keyName(key);
  if (*name) members[name] = value;
  return *this;
}

Request& Request::set(KeyId key, const char* value) {
  return set(key, std::string(value ? value : ""));
}

Request& Request::setNumber(KeyId key, std::int64_t value) {
  const char* name = keyName(key);
  if (*name) members[name] = value;
  return *this;
}

bool Request::has(KeyId key) const {
  return members.count(keyName(key)) != 0;
}

std::string Request::text() const {
  nlohmann::json object;  // null until a member is added
  for (const auto& [name, value] : members)
    std::visit([&object, &name = name](const auto& v) { object[name] = v; }, value);
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace device
