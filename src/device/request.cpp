#include "device/request.h"

#include <charconv>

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
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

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
  if (members.empty()) return "null";
  std::string out;
  out.reserve(32 * members.size());
  char separator = '{';
  for (const auto& [name, value] : members) {
    out += separator;
    separator = ',';
    appendString(out, name);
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
