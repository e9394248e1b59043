#pragma once
// Building host values in tests.
#include <string>

#include "addin/host_values.h"
#include "support/test_files.h"
#include "host/variant.h"
#include "platform/utf.h"

inline tVariant emptyValue() {
  tVariant v{};
  return v;
}

// A UTF-16 text parameter; the storage must outlive the value.
inline tVariant textValue(platform::WideString& storage) {
  tVariant v{};
  v.vt = VTYPE_PWSTR;
  v.wstr.pwstrVal = &storage[0];
  v.wstr.wstrLen = static_cast<uint32_t>(storage.size());
  return v;
}

using testfiles::wide;

inline std::string textOf(const tVariant& v) {
  return platform::utf16ToUtf8(platform::WideString(v.wstr.pwstrVal, v.wstr.wstrLen));
}
