#pragma once
// The host's allocator with the host's table layout. It counts what it hands
// out, can refuse on request, and frees what is still live at the end.
#include <cstddef>
#include <map>

namespace host_kit {

class MemoryManager {
 public:
  MemoryManager();
  ~MemoryManager();
  MemoryManager(const MemoryManager&) = delete;
  MemoryManager& operator=(const MemoryManager&) = delete;
  void* object() { return this; }
  bool owns(const void* block) const { return live.count(const_cast<void*>(block)) != 0; }
  std::size_t allocations() const { return count; }
  std::size_t liveBlocks() const { return live.size(); }
  // The next n allocations fail, as a host out of memory answers.
  void failNext(int n) { failures = n; }
  // Frees a block the add-in handed over; blocks of others are left alone.
  void release(void* block);

 private:
  void* const* table;  // must stay the first member: the object's table pointer
  std::map<void*, std::size_t> live;
  std::size_t count = 0;
  int failures = 0;
  static bool HK_CC alloc(MemoryManager* self, void** memory, unsigned long bytes);
  static void HK_CC free(MemoryManager* self, void** memory);
  friend struct ManagerTable;
};

}  // namespace host_kit
