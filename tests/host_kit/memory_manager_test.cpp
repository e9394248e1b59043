/*
 * Checks the host kit's memory manager through the raw function table that its object exposes,
 * then compares the outcome with the manager's own counters. Each case builds a manager and a
 * Slots over it, so counts start from zero.
 */
#include "host_kit/memory_manager.h"

#include <gtest/gtest.h>

namespace {

// The manager's two methods as the add-in calls them: through the object's table.
using AllocFn = bool(HK_CC*)(void*, void**, unsigned long);
using FreeFn = void(HK_CC*)(void*, void**);

struct Slots {
  explicit Slots(host_kit::MemoryManager& m) : object(m.object()) {
    // The object's first word is the address of its function table; allocation sits at
    // HK_SLOT_BASE and freeing one slot after it.
    void** table = *static_cast<void***>(object);
    alloc = reinterpret_cast<AllocFn>(table[HK_SLOT_BASE]);
    free = reinterpret_cast<FreeFn>(table[HK_SLOT_BASE + 1]);
  }
  void* object;
  AllocFn alloc;
  FreeFn free;
};

TEST(HostKitMemoryManager, HandsOutCountsAndFreesThroughItsTable) {
  host_kit::MemoryManager memory;
  Slots s(memory);
  void* block = nullptr;
  ASSERT_TRUE(s.alloc(s.object, &block, 16));
  ASSERT_NE(nullptr, block);
  EXPECT_TRUE(memory.owns(block));
  EXPECT_EQ(1u, memory.allocations());
  EXPECT_EQ(1u, memory.liveBlocks());
  s.free(s.object, &block);
  EXPECT_EQ(nullptr, block);
  EXPECT_EQ(0u, memory.liveBlocks());
  // The allocation count is a running total: freeing lowers liveBlocks only.
  EXPECT_EQ(1u, memory.allocations());
}

TEST(HostKitMemoryManager, RefusesWithoutAnOutPointerAndWhenToldTo) {
  host_kit::MemoryManager memory;
  Slots s(memory);
  EXPECT_FALSE(s.alloc(s.object, nullptr, 8));
  memory.failNext(1);
  void* block = nullptr;
  EXPECT_FALSE(s.alloc(s.object, &block, 8));
  EXPECT_EQ(nullptr, block);
  EXPECT_TRUE(s.alloc(s.object, &block, 8));
  // Neither refusal counts, and failNext(1) is used up by one request, so the third request is the
  // first allocation.
  EXPECT_EQ(1u, memory.allocations());
}

TEST(HostKitMemoryManager, LeavesBlocksOfOthersAlone) {
  host_kit::MemoryManager memory;
  Slots s(memory);
  int foreign = 0;
  void* pointer = &foreign;
  s.free(s.object, &pointer);  // not one of its blocks: never handed to free()
  memory.release(&foreign);
  EXPECT_FALSE(memory.owns(&foreign));
  void* block = nullptr;
  ASSERT_TRUE(s.alloc(s.object, &block, 8));
  memory.release(block);
  EXPECT_EQ(0u, memory.liveBlocks());
}

}  // namespace
