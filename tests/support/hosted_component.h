#pragma once
// A component as a host holds it: the host's memory manager, the component,
// and the calls a host makes of it through its slots. The root of the suites'
// fixtures: bound to the emulator (support/device_till.h) or on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/addin_zelvar.h"
#include "addin/method_table.h"
#include "host/exports.h"
#include "support/test_memory.h"
#include "support/variants.h"

// Texts as a host's parameters, kept alive for the call; parameter `out`, if
// any, goes as an empty value for the method to write.
class TextParams {
 public:
  explicit TextParams(const std::vector<std::string>& texts, int out = -1) : storage(texts.size()) {
    for (size_t i = 0; i < texts.size(); ++i) {
      storage[i] = wide(texts[i]);
      values.push_back(textValue(storage[i]));
    }
    if (out >= 0) values[static_cast<size_t>(out)] = emptyValue();
  }
  // The values point into `storage`.
  TextParams(const TextParams&) = delete;
  TextParams& operator=(const TextParams&) = delete;

  tVariant* data() { return values.data(); }
  long count() const { return static_cast<long>(values.size()); }
  const tVariant& operator[](int index) const { return values[static_cast<size_t>(index)]; }

 private:
  std::vector<platform::WideString> storage;
  std::vector<tVariant> values;
};

// A boolean method with texts for its parameters: its value, false when
// refused; `out` names a parameter whose text is handed back in *written.
template <typename Component>
bool callWithTextParams(Component& component, long method, const std::vector<std::string>& texts,
                        std::string* written = nullptr, int out = -1) {
  TextParams params(texts, out);
  tVariant result = emptyValue();
  const bool ok = component.CallAsFunc(method, &result, params.data(), params.count()) &&
                  result.vt == VTYPE_BOOL && result.bVal;
  if (ok && written && out >= 0) *written = textOf(params[out]);
  return ok;
}

// GetLastError's code.
template <typename Component>
int32_t lastErrorOf(Component& component) {
  std::vector<tVariant> p(1, emptyValue());
  tVariant r = emptyValue();
  EXPECT_TRUE(component.CallAsFunc(addin::kGetLastError, &r, p.data(), 1));
  return r.lVal;
}

// Open with `slot` as the host's output value: the identifier handed over,
// or "" when it failed.
template <typename Component>
std::string openDevice(Component& component, tVariant slot = emptyValue()) {
  std::vector<tVariant> p(1, slot);
  tVariant r = emptyValue();
  if (!component.CallAsFunc(addin::kOpen, &r, p.data(), 1) || r.vt != VTYPE_BOOL || !r.bVal)
    return std::string();
  return p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string();
}

// How a component goes: as it came, by delete, or by DestroyObject when
// GetClassObject made it.
struct ComponentRelease {
  bool byExports = false;
  ComponentRelease() = default;
  explicit ComponentRelease(bool exported) : byExports(exported) {}
  ComponentRelease(std::default_delete<AddInZelvar>) {}  // a component made by new
  void operator()(AddInZelvar* component) const {
    if (!byExports) {
      delete component;
      return;
    }
    IComponentBase* made = component;
    DestroyObject(&made);
  }
};

class HostedComponent {
 public:
  // A new component with the host's memory manager, as the host first hands
  // it over (no Init yet).
  void make() {
    component.reset(new AddInZelvar());
    component->setMemManager(&memory);
  }
  // The same from GetClassObject, released by DestroyObject.
  void makeByExports() {
    IComponentBase* made = nullptr;
    EXPECT_NE(GetClassObject(GetClassNames(), &made), 0);
    component = std::unique_ptr<AddInZelvar, ComponentRelease>(static_cast<AddInZelvar*>(made),
                                                                ComponentRelease{true});
    if (component) component->setMemManager(&memory);
  }

  // Calls a method by number with the given parameters.
  bool call(long method, std::vector<tVariant>& params, tVariant& result) {
    result = emptyValue();
    return component->CallAsFunc(method, &result, params.empty() ? nullptr : params.data(),
                                 static_cast<long>(params.size()));
  }
  // A method answering VTYPE_BOOL: its value, false when refused.
  bool callBool(long method, std::vector<tVariant>& params) {
    tVariant r;
    return call(method, params, r) && r.vt == VTYPE_BOOL && r.bVal;
  }
  // A boolean method with texts for its parameters (callWithTextParams).
  bool callTexts(long method, const std::vector<std::string>& texts, std::string* written = nullptr,
                 int out = -1) {
    return callWithTextParams(*component, method, texts, written, out);
  }
  bool setParameter(const std::string& name, const std::string& value) {
    return callTexts(addin::kSetParameter, {name, value});
  }
  // Open: the identifier handed over, or "" when it failed.
  std::string open(tVariant slot = emptyValue()) { return openDevice(*component, slot); }
  // GetLastError, with the host's own memory manager given back first: the
  // code, and its message into *message ("<none>" for no text).
  int32_t lastError(std::string* message = nullptr) {
    component->setMemManager(&memory);
    std::vector<tVariant> p(1, emptyValue());
    tVariant r;
    EXPECT_TRUE(call(addin::kGetLastError, p, r));
    EXPECT_EQ(r.vt, VTYPE_I4);
    if (message) *message = p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string("<none>");
    return r.lVal;
  }
  // The result code as the component keeps it, without a call.
  int32_t code() const { return component->lastResultCode(); }

  TestMemory memory;  // outlives the component
  int connection = 0;
  std::unique_ptr<AddInZelvar, ComponentRelease> component;
};
