#pragma once
// The host's side of the add-in interface, written from the host's binary
// facts alone: its value record, its memory manager and calls to component
// slots by index with its calling convention. Nothing here comes from the
// add-in's own declarations.
//
// The build passes the facts of the target:
//   ZC_SLOT_BASE     index of the first method after the destructor slot(s)
//   ZC_CC            the slots' calling convention (stdcall on 32-bit Windows)
//   ZC_VARIANT_SIZE  size of the value record, ZC_VT_OFFSET offset of its tag
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace zc {

enum Tag : uint16_t {
  kEmpty = 0, kNull = 1, kI2 = 2, kI4 = 3, kR4 = 4, kR8 = 5, kPstr = 8, kBool = 11, kUint = 20, kPwstr = 22
};

// One host value with the host's layout.
struct Variant {
  alignas(8) unsigned char bytes[ZC_VARIANT_SIZE];
  Variant() { std::memset(bytes, 0, sizeof bytes); }
  uint16_t& vt() { return *reinterpret_cast<uint16_t*>(bytes + ZC_VT_OFFSET); }
  int16_t& i2() { return *reinterpret_cast<int16_t*>(bytes); }
  int32_t& i4() { return *reinterpret_cast<int32_t*>(bytes); }
  int64_t& i8() { return *reinterpret_cast<int64_t*>(bytes); }
  float& r4() { return *reinterpret_cast<float*>(bytes); }
  double& r8() { return *reinterpret_cast<double*>(bytes); }
  bool& boolean() { return *reinterpret_cast<bool*>(bytes); }
  char16_t*& wideText() { return *reinterpret_cast<char16_t**>(bytes); }
  char*& narrowText() { return *reinterpret_cast<char**>(bytes); }
  uint32_t& textLength() { return *reinterpret_cast<uint32_t*>(bytes + sizeof(void*)); }
};

// The host's allocator. Texts the add-in hands over belong to the host; the
// console frees them once it has read them.
class MemoryManager {
 public:
  MemoryManager();
  ~MemoryManager();
  MemoryManager(const MemoryManager&) = delete;
  MemoryManager& operator=(const MemoryManager&) = delete;
  void* object() { return this; }
  void release(void* block);

 private:
  void* const* table;  // must stay the first member: the object's table pointer
  std::set<void*> live;
  static bool ZC_CC alloc(MemoryManager* self, void** memory, unsigned long bytes);
  static void ZC_CC free(MemoryManager* self, void** memory);
  friend struct ManagerTable;
};

// A component reached through its three table pointers.
class Component {
 public:
  explicit Component(void* object = nullptr) : object(object) {}

  bool init(void* connection) { return call<bool>(0, 0, connection); }
  bool setMemManager(void* manager) { return call<bool>(0, 1, manager); }
  void done() { call<void>(0, 3); }
  long getNMethods() { return call<long>(1, 8); }
  long findMethod(const char16_t* name) { return call<long>(1, 9, name); }
  const char16_t* getMethodName(long n, long alias) { return call<const char16_t*>(1, 10, n, alias); }
  long getNParams(long n) { return call<long>(1, 11, n); }
  bool callAsFunc(long n, Variant* result, Variant* params, long count) {
    return call<bool>(1, 15, n, result, params, count);
  }
  void setLocale(const char16_t* name) { call<void>(2, 0, name); }

 private:
  void* object;
  template <typename R, typename... A>
  R call(int base, int slot, A... args) {
    char* self = static_cast<char*>(object) + static_cast<size_t>(base) * sizeof(void*);
    void** slots = *reinterpret_cast<void***>(self);
    using Fn = R(ZC_CC*)(void*, A...);
    return reinterpret_cast<Fn>(slots[ZC_SLOT_BASE + slot])(self, args...);
  }
};

std::string toUtf8(const char16_t* text, size_t length);
std::string toUtf8(const char16_t* zeroTerminated);
std::u16string toUtf16(const std::string& utf8);
// True when the bytes are well-formed UTF-8.
bool isUtf8(const std::string& bytes);

}  // namespace zc
