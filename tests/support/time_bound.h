#pragma once
// A step that may hang (a FIFO opened for reading waits for a writer for
// good) runs on a thread of its own; when it has not ended within the bound
// the test program ends at once, failed, instead of waiting for CTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

// Far past a slow Wine start under load, far short of a hang.
constexpr std::chrono::seconds kOddFileBound{30};

inline void withinBound(const std::string& what, std::function<void()> step,
                        std::chrono::seconds bound = kOddFileBound) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  std::thread runner([step, done] {
    step();
    done->set_value();
  });
  // Joined once it has ended: a step's thread still exiting while the next
  // one starts has deadlocked MinGW's thread-local storage under Wine.
  if (ended.wait_for(bound) == std::future_status::ready) {
    runner.join();
    return;
  }
  runner.detach();
  std::fprintf(stderr, "%s did not end within %lld s: it hangs\n", what.c_str(),
               static_cast<long long>(bound.count()));
  std::fflush(stderr);
  std::_Exit(1);
}
