/*
 * Builds the parameter values that the hostile tests pass to the component. Each entry of
 * valueKinds pairs a label and an expected reading as a device identifier with a function that
 * fills one variant. The fillers start from stale bytes, then set the tag and the members they
 * need, so whatever they leave out stays garbage. Text and nested variants point into buffers
 * owned by the caller's ValueStore, which must therefore outlive the call that reads the value.
 */
#include "host_value_kinds.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The fill covers the tag too, so the tag is set after it, and callers must set their number or
// pointer after this returns.
void tagged(tVariant& v, TYPEVAR tag) {
  fillStale(v);
  v.vt = tag;
}

// Widens one char to one unit, which is right for ASCII only; identifiers such as zelvar3 qualify.
std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The stored length never counts the zero. Without terminated the buffer ends exactly at the last
// char, so a reader that looks for a zero runs off the allocation, where a sanitizer can see it.
void narrowText(tVariant& v, ValueStore& store, const std::string& text, bool terminated) {
  std::unique_ptr<char[]> buffer(new char[text.size() + (terminated ? 1 : 0)]);
  std::memcpy(buffer.get(), text.data(), text.size());
  if (terminated) buffer[text.size()] = 0;
  fillStale(v);
  v.vt = VTYPE_PSTR;
  v.str.pstrVal = buffer.get();
  v.str.strLen = static_cast<uint32_t>(text.size());
  // Moving the pointer leaves the buffer at its address, so pstrVal stays valid, also when the
  // vector grows later.
  store.narrow.push_back(std::move(buffer));
}

// Shared long texts, built once: 1 MB and 10 MB of UTF-16.
const std::u16string& longText(std::size_t bytes) {
  // Sizes are in two-byte units: 1 << 19 is 524288 units, or 1 MB, and 10 << 19 is 5242880 units,
  // or 10 MB. The argument only selects: 1 gives the short text, and any other number gives the
  // long one.
  static const std::u16string one(1u << 19, u'a');
  static const std::u16string ten(10u << 19, u'z');
  return bytes == 1 ? one : ten;
}

// Skips the six letters of the prefix, so zelvar3 gives 3. An identifier without digits after them
// makes stoi throw.
int handleOf(const std::string& id) { return std::stoi(id.substr(6)); }

}  // namespace

// Writes every byte of the record, tag and padding included, so that two copies can be compared
// byte by byte.
void fillStale(tVariant& v) {
  std::memset(&v, 0xA5, sizeof v);
}

// Works as narrowText does, with lengths in UTF-16 units. The text is copied, so the caller's
// string may be a temporary; the copy lives as long as the store. Some callers change wstrLen
// afterwards to make the length disagree with the buffer.
void wideText(tVariant& v, ValueStore& store, const std::u16string& text, bool terminated) {
  std::unique_ptr<WCHAR_T[]> buffer(new WCHAR_T[text.size() + (terminated ? 1 : 0)]);
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<WCHAR_T>(text[i]);
  if (terminated) buffer[text.size()] = 0;
  fillStale(v);
  v.vt = VTYPE_PWSTR;
  v.wstr.pwstrVal = buffer.get();
  v.wstr.wstrLen = static_cast<uint32_t>(text.size());
  store.wide.push_back(std::move(buffer));
}

// The table is built once and shared. Its lambdas capture nothing, because make is a plain
// function pointer; all they need comes in as arguments. For zelvar3 followed by 99, the buffer
// holds nine units and the length is cut to seven: a reader that obeys the length finds the open
// device, and one that runs on finds zelvar399. The entry with length 0 and a terminating zero is
// still expected to name the device.
const std::vector<ValueKind>& valueKinds() {
  using S = ValueStore;
  using Id = const std::string&;
  static const std::vector<ValueKind> kinds = {
      // Every tag that promises no text, over stale bytes.
      {"EMPTY over stale bytes", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_EMPTY); }},
      {"NULL over stale bytes", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_NULL); }},
      {"I2 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_I2); }},
      {"I4 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_I4); }},
      {"R4 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_R4); }},
      {"R8 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_R8); }},
      {"DATE stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_DATE); }},
      {"TM stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_TM); }},
      {"INTERFACE stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_INTERFACE); }},
      {"ERROR stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_ERROR); }},
      {"BOOL stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_BOOL); }},
      {"VARIANT stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_VARIANT); }},
      {"I1 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_I1); }},
      {"UI1 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_UI1); }},
      {"UI2 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_UI2); }},
      {"UI4 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_UI4); }},
      {"I8 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_I8); }},
      {"UI8 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_UI8); }},
      {"INT stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_INT); }},
      {"UINT stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_UINT); }},
      {"HRESULT stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_HRESULT); }},
      {"BLOB stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_BLOB); }},
      {"CLSID stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_CLSID); }},
      {"tag 25 stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, 25); }},
      {"tag 0xFFFF stale", Names::No, [](tVariant& v, S&, Id) { tagged(v, 0xFFFF); }},
      // Numbers, some of them the open handle itself.
      {"I4 the handle", Names::No,
       [](tVariant& v, S&, Id id) { tagged(v, VTYPE_I4); v.lVal = handleOf(id); }},
      {"I2 the handle", Names::No,
       [](tVariant& v, S&, Id id) { tagged(v, VTYPE_I2); v.shortVal = static_cast<int16_t>(handleOf(id)); }},
      {"I4 1", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_I4); v.lVal = 1; }},
      {"R8 1.5", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_R8); v.dblVal = 1.5; }},
      {"R8 NaN", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_R8); v.dblVal = std::numeric_limits<double>::quiet_NaN(); }},
      {"R8 infinity", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_R8); v.dblVal = std::numeric_limits<double>::infinity(); }},
      {"R8 1e300", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_R8); v.dblVal = 1e300; }},
      {"R4 -0.5", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_R4); v.fltVal = -0.5f; }},
      {"BOOL true", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_BOOL); v.bVal = true; }},
      {"DATE 45000.5", Names::No, [](tVariant& v, S&, Id) { tagged(v, VTYPE_DATE); v.dblVal = 45000.5; }},
      {"I8 minimum", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_I8); v.llVal = std::numeric_limits<int64_t>::min(); }},
      {"UI8 maximum", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_UI8); v.ullVal = std::numeric_limits<uint64_t>::max(); }},
      {"VARIANT pointing at the identifier", Names::No,
       [](tVariant& v, S& s, Id id) {
         // The inner variant has its own heap allocation, so its address holds when the vector
         // grows.
         s.inner.push_back(std::make_unique<tVariant>());
         // The inner value is a good identifier, yet the entry expects No: a nested variant is not
         // to be followed to a name.
         wideText(*s.inner.back(), s, utf16(id));
         tagged(v, VTYPE_VARIANT);
         // Set last, since tagged overwrites the whole union.
         v.pvarVal = s.inner.back().get();
       }},
      // Texts read by their tag and stored length.
      {"PWSTR identifier", Names::Yes, [](tVariant& v, S& s, Id id) { wideText(v, s, utf16(id)); }},
      {"PWSTR identifier without zero", Names::Yes,
       [](tVariant& v, S& s, Id id) { wideText(v, s, utf16(id), false); }},
      {"PWSTR identifier, length 0 and a zero", Names::Yes,
       [](tVariant& v, S& s, Id id) { wideText(v, s, utf16(id)); v.wstr.wstrLen = 0; }},
      {"PWSTR identifier then digits past its length", Names::Yes,
       [](tVariant& v, S& s, Id id) { wideText(v, s, utf16(id + "99"), false); v.wstr.wstrLen -= 2; }},
      {"PWSTR identifier then 1 MB", Names::Yes,
       [](tVariant& v, S& s, Id id) { wideText(v, s, utf16(id) + longText(1), false); }},
      {"PWSTR zero inside the length", Names::Either,
       [](tVariant& v, S& s, Id id) { wideText(v, s, utf16(id) + u'\0' + u"x", false); }},
      {"PWSTR empty", Names::No, [](tVariant& v, S& s, Id) { wideText(v, s, u""); }},
      {"PWSTR null pointer, length 0", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_PWSTR); v.wstr.pwstrVal = nullptr; v.wstr.wstrLen = 0; }},
      {"PWSTR null pointer, length 7", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_PWSTR); v.wstr.pwstrVal = nullptr; v.wstr.wstrLen = 7; }},
      {"PWSTR unpaired surrogate", Names::Unconvertible,
       [](tVariant& v, S& s, Id) { wideText(v, s, std::u16string(u"zelvar") + char16_t(0xD800), false); }},
      {"PWSTR Cyrillic", Names::No, [](tVariant& v, S& s, Id) { wideText(v, s, u"зельвар1 ККТ", false); }},
      {"PWSTR XML-looking", Names::No,
       [](tVariant& v, S& s, Id) { wideText(v, s, u"<?xml version=\"1.0\"?><CheckPackage><Parameters", false); }},
      {"PWSTR 1 MB", Names::No, [](tVariant& v, S& s, Id) { wideText(v, s, longText(1), false); }},
      {"PWSTR 10 MB", Names::No, [](tVariant& v, S& s, Id) { wideText(v, s, longText(10), false); }},
      {"PSTR identifier", Names::Yes, [](tVariant& v, S& s, Id id) { narrowText(v, s, id, true); }},
      {"PSTR identifier without zero", Names::Yes,
       [](tVariant& v, S& s, Id id) { narrowText(v, s, id, false); }},
      {"PSTR not UTF-8", Names::Unconvertible, [](tVariant& v, S& s, Id) { narrowText(v, s, "zelvar\xC3\x28", false); }},
      {"PSTR null pointer", Names::No,
       [](tVariant& v, S&, Id) { tagged(v, VTYPE_PSTR); v.str.pstrVal = nullptr; v.str.strLen = 5; }},
  };
  return kinds;
}
