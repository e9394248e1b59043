#pragma once
// The host's value record, written from the host's binary facts alone: it
// shares no declaration with the add-in. The build passes the target's facts
// (HK_VARIANT_SIZE, HK_VT_OFFSET; see CMakeLists.txt).
#include <cstdint>
#include <cstring>
#include <string>

#include "host_kit/utf.h"

namespace host_kit {

// Value tags by the host's numbering.
enum Tag : std::uint16_t {
  kEmpty = 0, kNull = 1, kI2 = 2, kI4 = 3, kR4 = 4, kR8 = 5, kPstr = 8, kBool = 11, kUint = 20, kPwstr = 22
};

// One host value with the host's layout.
struct Variant {
  alignas(8) unsigned char bytes[HK_VARIANT_SIZE];
  Variant() { std::memset(bytes, 0, sizeof bytes); }
  std::uint16_t& vt() { return *reinterpret_cast<std::uint16_t*>(bytes + HK_VT_OFFSET); }
  std::int16_t& i2() { return *reinterpret_cast<std::int16_t*>(bytes); }
  std::int32_t& i4() { return *reinterpret_cast<std::int32_t*>(bytes); }
  std::int64_t& i8() { return *reinterpret_cast<std::int64_t*>(bytes); }
  float& r4() { return *reinterpret_cast<float*>(bytes); }
  double& r8() { return *reinterpret_cast<double*>(bytes); }
  bool& boolean() { return *reinterpret_cast<bool*>(bytes); }
  char16_t*& wideText() { return *reinterpret_cast<char16_t**>(bytes); }
  char*& narrowText() { return *reinterpret_cast<char**>(bytes); }
  std::uint32_t& textLength() { return *reinterpret_cast<std::uint32_t*>(bytes + sizeof(void*)); }
  // The wide text as UTF-8; empty when the record points at none.
  std::string textUtf8() { return wideText() ? toUtf8(wideText(), textLength()) : std::string(); }
  // Points the record at a text the host owns.
  void setText(std::u16string& storage) {
    vt() = kPwstr;
    wideText() = &storage[0];
    textLength() = static_cast<std::uint32_t>(storage.size());
  }
};

}  // namespace host_kit
