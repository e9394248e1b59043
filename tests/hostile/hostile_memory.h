#pragma once
// Host memory managers as a hostile host has them: one that gives, one that
// refuses, and two that lie (true without memory; false with a pointer).
#include <cstdlib>
#include <map>

#include "host/memory_manager.h"

enum class MemoryKind { Honest, Refusing, TrueWithoutMemory, FalseWithPointer };

class HostileMemory final : public IMemoryManager {
 public:
  explicit HostileMemory(MemoryKind kind) : kind(kind) {}
  ~HostileMemory() { releaseAll(); }
  HostileMemory(const HostileMemory&) = delete;
  HostileMemory& operator=(const HostileMemory&) = delete;

  bool ADDIN_API AllocMemory(void** memory, unsigned long bytes) override {
    ++requests;
    switch (kind) {
      case MemoryKind::Refusing:
        return false;
      case MemoryKind::TrueWithoutMemory:
        *memory = nullptr;
        return true;
      case MemoryKind::FalseWithPointer:
        *memory = decoy;
        return false;
      case MemoryKind::Honest:
        break;
    }
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) return false;
    live[block] = bytes;
    *memory = block;
    return true;
  }
  void ADDIN_API FreeMemory(void** memory) override {
    if (memory && *memory && live.erase(*memory)) {
      std::free(*memory);
      *memory = nullptr;
    }
  }

  // Size of a block this manager handed out and the host still holds; -1 when none.
  long blockSize(const void* block) const {
    const auto it = live.find(const_cast<void*>(block));
    return it == live.end() ? -1 : static_cast<long>(it->second);
  }
  // The host frees every text it received.
  void releaseAll() {
    for (auto& block : live) std::free(block.first);
    live.clear();
  }

  const MemoryKind kind;
  int requests = 0;
  // What the lying manager points at; nothing may be written there.
  char decoy[1] = {0};

 private:
  std::map<void*, unsigned long> live;
};
