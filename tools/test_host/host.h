#pragma once
// The host's side as the walks name it: the host kit's records, memory
// manager, components and loader (tools/host_kit), which share no declaration
// with the add-in.
#include <string>

#include "host_kit/component.h"
#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/till.h"
#include "host_kit/utf.h"
#include "host_kit/variant.h"

namespace th {

using host_kit::amountArg;
using host_kit::Component;
using host_kit::findExport;
using host_kit::HostArg;
using host_kit::Library;
using host_kit::loadError;
using host_kit::loadLibrary;
using host_kit::MemoryManager;
using host_kit::outArg;
using host_kit::textArg;
using host_kit::Till;
using host_kit::Variant;
using host_kit::wholeArg;

inline std::string utf8(const char16_t* text, size_t length) { return host_kit::toUtf8(text, length); }
inline std::string utf8(const char16_t* text) { return host_kit::toUtf8(text); }
inline std::u16string utf16(const std::string& text) { return host_kit::toUtf16(text); }

enum : uint16_t {
  VT_EMPTY = host_kit::kEmpty, VT_I2 = host_kit::kI2, VT_I4 = host_kit::kI4, VT_R8 = host_kit::kR8,
  VT_PSTR = host_kit::kPstr, VT_BOOL = host_kit::kBool, VT_UINT = host_kit::kUint, VT_PWSTR = host_kit::kPwstr
};

}  // namespace th
