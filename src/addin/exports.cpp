// The three functions the host finds by name.
#include <cstdint>

#include "addin/addin_zelvar.h"
#include "addin/host_values.h"
#include "addin/lifetime.h"
#include "host/exports.h"

namespace {
// Static storage: the host reads it and never frees it.
constexpr WCHAR_T kClassNames[] = {'A', 'd', 'd', 'I', 'n', 'Z', 'e', 'l', 'v', 'a', 'r', 0};
}  // namespace

const WCHAR_T* GetClassNames() {
  try {
    addin::startProcessOnce();
    return kClassNames;
  } catch (...) {
    return nullptr;
  }
}

long GetClassObject(const WCHAR_T* /*className*/, IComponentBase** component) {
  try {
    addin::startProcessOnce();
    if (!component || *component) return 0;
    auto* created = new AddInZelvar();
    *component = created;
    // long is 32 bits on Windows: the address alone could read as 0.
    const long value = static_cast<long>(reinterpret_cast<intptr_t>(created));
    return value != 0 ? value : 1;
  } catch (...) {
    return 0;
  }
}

long DestroyObject(IComponentBase** component) {
  try {
    if (!component || !*component) return -1;
    delete static_cast<AddInZelvar*>(*component);
    *component = nullptr;
    return 0;
  } catch (...) {
    return -1;
  }
}
