// Host values of every tag over any bytes, read as the handlers read them,
// and the UTF-8/UTF-16 conversions. A value's bytes sit in a buffer of
// exactly their size, so reading one unit past them is a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/host_values.h"
#include "platform/utf.h"

namespace {

// The first byte picks the tag, the second how the length is stored.
tVariant variantOf(std::uint8_t tag, std::uint8_t lengthMode, std::vector<std::uint8_t>& bytes) {
  tVariant v;
  std::memset(&v, 0, sizeof v);
  v.vt = tag % 26;
  if (v.vt == VTYPE_PWSTR) {
    const std::size_t units = bytes.size() / sizeof(WCHAR_T);
    v.wstr.pwstrVal = reinterpret_cast<WCHAR_T*>(bytes.data());
    // Length 0 means "up to the first zero": the host promises one then.
    v.wstr.wstrLen = lengthMode % 2 ? static_cast<std::uint32_t>(units) : 0;
    if (v.wstr.wstrLen == 0 && (units == 0 || v.wstr.pwstrVal[units - 1] != 0)) v.wstr.pwstrVal = nullptr;
  } else if (v.vt == VTYPE_PSTR || v.vt == VTYPE_BLOB) {
    v.str.pstrVal = reinterpret_cast<char*>(bytes.data());
    v.str.strLen = lengthMode % 2 ? static_cast<std::uint32_t>(bytes.size()) : 0;
    if (v.str.strLen == 0 && (bytes.empty() || bytes.back() != 0)) v.str.pstrVal = nullptr;
  } else if (!bytes.empty()) {
    std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v.llVal));
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  bytes.shrink_to_fit();
  const tVariant v = variantOf(data[0], data[1], bytes);

  std::string text;
  const driver::Given given = addin::readText(v, text);
  if (given != driver::Given::WrongKind && v.vt != VTYPE_PWSTR && v.vt != VTYPE_PSTR && v.vt != VTYPE_EMPTY &&
      v.vt != VTYPE_NULL)
    std::abort();  // only the text tags read as text
  if (given == driver::Given::Unconvertible && !text.empty()) std::abort();  // nothing of a text that did not convert
  std::int64_t whole = 0;
  addin::readWholeNumber(v, whole);
  double amount = 0;
  addin::readAmount(v, amount);

  // A UTF-8 text that converts without a replacement comes back unchanged.
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  bool ok = false;
  const platform::WideString wide = platform::utf8ToUtf16(narrow, &ok);
  if (ok && platform::utf16ToUtf8(wide) != narrow) std::abort();
  const platform::WideString units(reinterpret_cast<const char16_t*>(bytes.data()),
                                   bytes.size() / 2);
  const std::string back = platform::utf16ToUtf8(units, &ok);
  if (ok && platform::utf8ToUtf16(back) != units) std::abort();
  return 0;
}
