/*
 * Calls a component object through its raw method tables, without sharing a C++ class declaration
 * with it. The named wrappers only choose a table and a slot, and each goes through call, which
 * finds the function and invokes it. Their numbers and parameter types are a binary contract: they
 * must match the order and signatures on the component's side, and the compiler cannot check that.
 * The object is borrowed, and it must be non-null before a wrapper is used.
 */
#pragma once
// A component reached through its three table pointers, slot by slot with
// the host's calling convention (HK_CC) from the first slot after the
// destructor slot(s) (HK_SLOT_BASE).
#include <cstddef>

#include "host_kit/variant.h"

namespace host_kit {

class Component {
 public:
  explicit Component(void* object = nullptr) : object(object) {}
  void* pointer() const { return object; }

  // The function's signature is deduced from the arguments, so a wrapper's declared types decide
  // what is passed: a long must not become an int. With 8-byte pointers, getNMethods (base 1, slot
  // 8) reads the table pointer at offset 8 and takes entry HK_SLOT_BASE + 8.
  template <typename R, typename... A>
  R call(int base, int slot, A... args) {
    char* self = static_cast<char*>(object) + static_cast<std::size_t>(base) * sizeof(void*);
    void** slots = *reinterpret_cast<void***>(self);
    using Fn = R(HK_CC*)(void*, A...);
    // Passes self, not object: a method of the second or third base expects the address of its own
    // table pointer as this.
    return reinterpret_cast<Fn>(slots[HK_SLOT_BASE + slot])(self, args...);
  }

  // IInitDoneBase
  bool init(void* connection) { return call<bool>(0, 0, connection); }
  bool setMemManager(void* manager) { return call<bool>(0, 1, manager); }
  long getInfo() { return call<long>(0, 2); }
  void done() { call<void>(0, 3); }
  // ILanguageExtenderBase
  bool registerExtensionAs(char16_t** name) { return call<bool>(1, 0, name); }
  long getNProps() { return call<long>(1, 1); }
  long findProp(const char16_t* name) { return call<long>(1, 2, name); }
  const char16_t* getPropName(long n, long alias) { return call<const char16_t*>(1, 3, n, alias); }
  bool getPropVal(long n, Variant* v) { return call<bool>(1, 4, n, v); }
  bool setPropVal(long n, Variant* v) { return call<bool>(1, 5, n, v); }
  bool isPropReadable(long n) { return call<bool>(1, 6, n); }
  bool isPropWritable(long n) { return call<bool>(1, 7, n); }
  long getNMethods() { return call<long>(1, 8); }
  long findMethod(const char16_t* name) { return call<long>(1, 9, name); }
  const char16_t* getMethodName(long n, long alias) { return call<const char16_t*>(1, 10, n, alias); }
  long getNParams(long n) { return call<long>(1, 11, n); }
  bool getParamDefValue(long m, long p, Variant* v) { return call<bool>(1, 12, m, p, v); }
  bool hasRetVal(long n) { return call<bool>(1, 13, n); }
  bool callAsProc(long n, Variant* params, long count) { return call<bool>(1, 14, n, params, count); }
  bool callAsFunc(long n, Variant* result, Variant* params, long count) {
    return call<bool>(1, 15, n, result, params, count);
  }
  // LocaleBase
  void setLocale(const char16_t* name) { call<void>(2, 0, name); }

 private:
  void* object;
};

}  // namespace host_kit
