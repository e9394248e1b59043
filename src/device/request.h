#pragma once
// A device request: one flat JSON object of integers and texts, keyed by key
// identifiers, serialised compactly with its keys in ascending byte order.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "device/keys.h"

namespace device {

class Request {
 public:
  // Setting a key again replaces its value. An identifier the key table
  // lacks is ignored: it has no text to send.
  Request& set(KeyId key, const std::string& value);
  Request& set(KeyId key, const char* value);
  // Texts the register takes only when they say something.
  Request& setIfNotEmpty(KeyId key, const std::string& text);
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  Request& set(KeyId key, T value) {
    return setNumber(key, static_cast<std::int64_t>(value));
  }

  bool empty() const { return members.empty(); }
  bool has(KeyId key) const;

  // The compact JSON text; "null" while nothing was set. Text that is not
  // valid UTF-8 goes out with U+FFFD in place of the bad bytes.
  std::string text() const;

 private:
  using Value = std::variant<std::int64_t, std::string>;
  Request& put(const char* name, Value value);
  Request& setNumber(KeyId key, std::int64_t value);

  // Kept in ascending byte order of the names (the key table's own texts).
  std::vector<std::pair<const char*, Value>> members;
};

}  // namespace device
