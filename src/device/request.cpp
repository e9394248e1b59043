/*
 * Collects the members of a device request and writes them out as compact JSON by hand, without
 * building a JSON tree. The setters turn a key identifier into its name and end in put, which
 * keeps the members sorted and unique. That lets text write them in one pass with no sorting or
 * duplicate check of its own. Text that is not UTF-8 takes the slower way through nlohmann.
 */
#include "device/request.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/utf.h"

namespace device {
namespace {

// A JSON string as nlohmann writes it with ensure_ascii off: quote and
// backslash escaped, the control characters as \b \t \n \f \r or
// \u00xx, everything else as it is. Text that is not UTF-8 is left to
// nlohmann, which puts U+FFFD for the bad bytes.
void appendString(std::string& out, const std::string& text) {
  if (!platform::isUtf8(text)) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void appendNumber(std::string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code needs no check.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

Request& Request::put(const char* name, Value value) {
  if (!*name) return *this;
  // Finds the first name not below the new one: either the same key, whose value is replaced, or
  // the place to insert. The pointer is stored, not the characters, so a name must outlive the
  // request.
  auto at = std::lower_bound(members.begin(), members.end(), name,
                             [](const auto& member, const char* n) { return std::strcmp(member.first, n) < 0; });
  if (at != members.end() && std::strcmp(at->first, name) == 0)
    at->second = std::move(value);
  else
    members.emplace(at, name, std::move(value));
  return *this;
}

Request& Request::set(KeyId key, const std::string& value) { return put(keyName(key), value); }

// A null pointer is sent as an empty text; the member is not left out.
Request& Request::set(KeyId key, const char* value) {
  return set(key, std::string(value ? value : ""));
}

// An empty text changes nothing, so a value set earlier under the key stays.
Request& Request::setIfNotEmpty(KeyId key, const std::string& text) {
  return text.empty() ? *this : set(key, text);
}

Request& Request::setNumber(KeyId key, std::int64_t value) { return put(keyName(key), value); }

bool Request::has(KeyId key) const {
  const char* name = keyName(key);
  for (const auto& member : members)
    if (std::strcmp(member.first, name) == 0) return true;
  return false;
}

std::string Request::text() const {
  if (members.empty()) return "null";
  std::string out;
  out.reserve(32 * members.size());
  char separator = '{';
  for (const auto& [name, value] : members) {
    out += separator;
    separator = ',';
    out += '"';
    out += name;  // key names are plain ASCII
    out += '"';
    out += ':';
    if (const auto* number = std::get_if<std::int64_t>(&value))
      appendNumber(out, *number);
    else
      appendString(out, std::get<std::string>(value));
  }
  out += '}';
  return out;
}

}  // namespace device
