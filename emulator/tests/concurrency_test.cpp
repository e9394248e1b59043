// Calls from several threads at once: the lock keeps the register whole, and
// each thread keeps its own answer text until its next call.
#include <algorithm>
#include <thread>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

TEST(Concurrency, ThreadsCallingAtOnceLoseNothing) {
  ASSERT_EQ(zelvar3emu_reset(config_with().c_str()), 0);
  constexpr int kThreads = 4, kLines = 100;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      int handle = zemu_client::open_entered();
      for (int i = 0; i < kLines; ++i) {
        Answer printed = zemu_client::run(zelvar3_fremu_print, handle, {{"text_type", 1}, {"text", "line"}});
        Answer state = zemu_client::call(zelvar3_get_fdstate, handle);
        failures[t] += printed.response() != 0 || state.response() != 0;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
  std::string tape = zelvar3emu_tape();
  EXPECT_EQ(std::count(tape.begin(), tape.end(), '\n'), kThreads * kLines);
}

}  // namespace
}  // namespace emutest
