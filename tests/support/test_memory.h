#pragma once
// The host's allocator as the tests play it: counts what it hands out, can be
// told to refuse (at once or from a moment on), and frees everything at the end.
#include <cstdlib>
#include <functional>
#include <set>

#include "host/memory_manager.h"

class TestMemory final : public IMemoryManager {
 public:
  ~TestMemory() {
    for (void* block : live) std::free(block);
  }
  bool ADDIN_API AllocMemory(void** memory, unsigned long bytes) override {
    if (refuse || (refuseWhen && refuseWhen())) return false;
    *memory = std::malloc(bytes ? bytes : 1);
    if (!*memory) return false;
    live.insert(*memory);
    ++allocations;
    return true;
  }
  void ADDIN_API FreeMemory(void** memory) override {
    if (memory && live.erase(*memory)) {
      std::free(*memory);
      *memory = nullptr;
    }
  }
  bool owns(const void* block) const { return live.count(const_cast<void*>(block)) != 0; }

  bool refuse = false;
  std::function<bool()> refuseWhen;  // refuses while it answers true
  int allocations = 0;

 private:
  std::set<void*> live;
};
