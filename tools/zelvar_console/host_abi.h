#pragma once
// The host's side of the add-in interface as the console names it: the host
// kit's value record, memory manager, components, loader and UTF conversion
// (tools/host_kit). Nothing here comes from the add-in's own declarations.
#include "host_kit/component.h"
#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/utf.h"
#include "host_kit/variant.h"

namespace zc {

using host_kit::Component;
using host_kit::findExport;
using host_kit::isUtf8;
using host_kit::loadError;
using host_kit::loadLibrary;
using host_kit::MemoryManager;
using host_kit::toUtf16;
using host_kit::toUtf8;
using host_kit::Variant;

using host_kit::kBool;
using host_kit::kEmpty;
using host_kit::kI2;
using host_kit::kI4;
using host_kit::kNull;
using host_kit::kPstr;
using host_kit::kPwstr;
using host_kit::kR4;
using host_kit::kR8;
using host_kit::kUint;
using host_kit::Tag;

}  // namespace zc
