#pragma once
// A stand-in for the host: its memory manager, its value record and calls to
// component slots by index with its calling convention. Written from the
// host's binary facts alone; it shares no declaration with the add-in.
//
// The build passes the facts of the target:
//   TH_SLOT_BASE     index of the first method after the destructor slot(s)
//   TH_CC            the slots' calling convention (stdcall on 32-bit Windows)
//   TH_VARIANT_SIZE  size of the value record, TH_VT_OFFSET offset of its tag
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace th {

std::string utf8(const char16_t* text, size_t length);
std::string utf8(const char16_t* text);
std::u16string utf16(const std::string& text);

// Value record with the host's layout.
struct Variant {
  alignas(8) unsigned char bytes[TH_VARIANT_SIZE];
  Variant() { std::memset(bytes, 0, sizeof bytes); }
  uint16_t& vt() { return *reinterpret_cast<uint16_t*>(bytes + TH_VT_OFFSET); }
  int32_t& i4() { return *reinterpret_cast<int32_t*>(bytes); }
  int16_t& i2() { return *reinterpret_cast<int16_t*>(bytes); }
  int64_t& i8() { return *reinterpret_cast<int64_t*>(bytes); }
  double& r8() { return *reinterpret_cast<double*>(bytes); }
  bool& boolean() { return *reinterpret_cast<bool*>(bytes); }
  char16_t*& text() { return *reinterpret_cast<char16_t**>(bytes); }
  uint32_t& textLength() { return *reinterpret_cast<uint32_t*>(bytes + sizeof(void*)); }
  std::string textUtf8() { return text() ? utf8(text(), textLength()) : std::string(); }
  // Points the record at a text the host owns.
  void setText(std::u16string& storage) {
    vt() = 22;
    text() = &storage[0];
    textLength() = static_cast<uint32_t>(storage.size());
  }
};

enum : uint16_t { VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R8 = 5, VT_PSTR = 8, VT_BOOL = 11, VT_UINT = 20, VT_PWSTR = 22 };

// The host's allocator: counts what it hands out and frees it all at the end.
class MemoryManager {
 public:
  MemoryManager();
  ~MemoryManager();
  void* object() { return this; }
  bool owns(const void* block) const { return live.count(const_cast<void*>(block)) != 0; }
  size_t allocations() const { return count; }
  size_t liveBlocks() const { return live.size(); }
  void failNext(int n) { failures = n; }

 private:
  void* const* table;  // must stay the first member: the object's table pointer
  std::map<void*, size_t> live;
  size_t count = 0;
  int failures = 0;
  static bool TH_CC alloc(MemoryManager* self, void** memory, unsigned long bytes);
  static void TH_CC release(MemoryManager* self, void** memory);
  friend struct ManagerTable;
};

// A component reached through its three table pointers.
class Component {
 public:
  explicit Component(void* object) : object(object) {}
  void* pointer() const { return object; }

  template <typename R, typename... A>
  R call(int base, int slot, A... args) {
    char* self = static_cast<char*>(object) + static_cast<size_t>(base) * sizeof(void*);
    void** table = *reinterpret_cast<void***>(self);
    using Fn = R(TH_CC*)(void*, A...);
    return reinterpret_cast<Fn>(table[TH_SLOT_BASE + slot])(self, args...);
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

// The library's three exports.
struct Library {
  using GetClassNamesFn = const char16_t* (*)();
  using GetClassObjectFn = long (*)(const char16_t*, void**);
  using DestroyObjectFn = long (*)(void**);
  void* handle = nullptr;
  GetClassNamesFn getClassNames = nullptr;
  GetClassObjectFn getClassObject = nullptr;
  DestroyObjectFn destroyObject = nullptr;
  bool load(const std::string& path, std::string& error);
};

}  // namespace th
