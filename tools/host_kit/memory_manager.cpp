/*
 * Builds by hand the method table through which a component reaches its allocator, and records
 * each block handed out. Both ways of freeing go through that record, and the destructor frees
 * what remains in it.
 */
#include "host_kit/memory_manager.h"

#include <cstdlib>

namespace host_kit {

// The slot order is the contract. Each entry is a static function whose first parameter takes the
// place of this.
struct ManagerTable {
  static void HK_CC placeholder(MemoryManager*) {}
  static void* const* get() {
    static void* const slots[] = {
#if HK_SLOT_BASE == 2
        reinterpret_cast<void*>(&placeholder),  // GCC's two destructor slots
#endif
        reinterpret_cast<void*>(&placeholder),
        reinterpret_cast<void*>(&MemoryManager::alloc),
        reinterpret_cast<void*>(&MemoryManager::free),
    };
    return slots;
  }
};

MemoryManager::MemoryManager() : table(ManagerTable::get()) {}

MemoryManager::~MemoryManager() {
  for (auto& block : live) std::free(block.first);
}

void MemoryManager::release(void* block) {
  // erase finds nothing for a foreign or already released block, so that block is not freed.
  if (block && live.erase(block)) std::free(block);
}

bool HK_CC MemoryManager::alloc(MemoryManager* self, void** memory, unsigned long bytes) {
  if (!memory) return false;
  if (self->failures > 0) {
    --self->failures;
    return false;
  }
  // malloc(0) may return null, which would look like a refusal, so an empty request gets one byte.
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return false;
  self->live[block] = bytes;
  ++self->count;
  *memory = block;
  return true;
}

void HK_CC MemoryManager::free(MemoryManager* self, void** memory) {
  if (memory && *memory) {
    self->release(*memory);
    *memory = nullptr;
  }
}

}  // namespace host_kit
