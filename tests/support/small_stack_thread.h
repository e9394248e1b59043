#pragma once
// Runs a function on a thread of its own with a stack of the given size: the
// 1 MB that Windows gives a host's threads by default. A recursion that
// outgrows it crashes the test program. POSIX threads, which the MinGW
// toolchain has as well.
#include <pthread.h>

#include <cstddef>
#include <functional>

inline bool runOnStackOf(std::size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool sized = pthread_attr_setstacksize(&attributes, bytes) == 0;
  pthread_t thread;
  auto start = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const bool started =
      sized && pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&body)) == 0;
  pthread_attr_destroy(&attributes);
  return started && pthread_join(thread, nullptr) == 0;
}

constexpr std::size_t kHostThreadStack = 1024 * 1024;
