// Memory running out while the driver reads an answer mid-receipt: the
// process can still get blocks of 3 MB, but not of 4 MB, and a line's answer
// carries 3 MB of text. Reading it in full needs a 4 MB block (the parser's
// buffer grows by doubling), so bad_alloc comes inside the document, after
// its open.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "recovery_till.h"

namespace {

std::atomic<bool> starved{false};
constexpr std::size_t kLargestBlock = 4000000;

void* allocate(std::size_t bytes) {
  if (starved.load() && bytes >= kLargestBlock) throw std::bad_alloc();
  if (void* block = std::malloc(bytes ? bytes : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace recovery;

TEST(Recovery, MemoryRunningOutMidReceiptAnswersFiveAndCancels) {
  const platform::WideString state = stateFile("memory");
  std::filesystem::remove(testfiles::fsPath(state));
  Till till(state);
  const std::string id = till.open();
  ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError();
  // The escape sends the answer past the status scanner to the full reader.
  const std::string bulky =
      R"({"response":0,"extended":0,"data":{"note":"\u0041)" + std::string(3000000, 'x') + R"("}})";
  // Polls: the open's first, the line's second.
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 2}, {"text", bulky}});
  emulator().clearJournal();
  starved = true;
  const bool printed = till.processCheck(id, receipt(1));
  starved = false;
  EXPECT_FALSE(printed);
  EXPECT_EQ(till.lastError(), 5) << "running out of memory is no success";
  std::vector<std::string> calls;
  for (const json& e : emulator().journal())
    if (e.value("export", "") != "zelvar3_fremu_query") calls.push_back(e.value("export", ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_get_fdstate",
                                             "zelvar3_fremu_add_item", "zelvar3_fremu_cancel_doc"}));
  EXPECT_FALSE(documentOpen(state)) << "the cancel was confirmed";
  EXPECT_TRUE(till.processCheck(id, receipt(1))) << "code " << till.lastError();
}

}  // namespace
