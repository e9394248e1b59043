#include "device/keys.h"

#include <algorithm>
#include <iterator>

namespace device {
namespace {

struct KeyEntry {
  KeyId id;
  const char* text;
};

#define ZELVAR_KEY_ENTRY(id, name, text) KeyEntry{id, text},
#define ZELVAR_KEY_SAME_ENTRY(id, text) KeyEntry{id, text},
constexpr KeyEntry kKeys[] = {ZELVAR_KEY_TABLE(ZELVAR_KEY_ENTRY, ZELVAR_KEY_SAME_ENTRY)};
#undef ZELVAR_KEY_SAME_ENTRY
#undef ZELVAR_KEY_ENTRY

constexpr bool ascending() {
  for (std::size_t i = 1; i < std::size(kKeys); ++i)
    if (kKeys[i - 1].id >= kKeys[i].id) return false;
  return true;
}
// The lookup is a binary search; the table is constant data, so concurrent
// first use needs no guard.
static_assert(ascending(), "key table must be in ascending identifier order");

// Requests write the names without JSON escaping.
constexpr bool plainNames() {
  for (const KeyEntry& e : kKeys)
    for (const char* c = e.text; *c; ++c)
      if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_')) return false;
  return true;
}
static_assert(plainNames(), "key names are lower-case letters, digits and underscores");

}  // namespace

const char* keyName(KeyId id) {
  const auto* end = std::end(kKeys);
  const auto* it = std::lower_bound(std::begin(kKeys), end, id,
                                    [](const KeyEntry& e, KeyId k) { return e.id < k; });
  return it != end && it->id == id ? it->text : "";
}

}  // namespace device
