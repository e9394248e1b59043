#pragma once
// Debug log of the add-in. Every log point costs one test while the log is off;
// the message is joined only when it is on.
#include <sstream>
#include <string>

#include "platform/wide.h"

namespace zlog {

// Sets the log up once per process at the given path; later calls do nothing.
void setUp(const platform::WideString& path);
bool enabled();
void write(const char* context, int line, const std::string& message);

template <typename... Parts>
std::string join(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace zlog

#define ZLOG(context, ...)                                               \
  do {                                                                   \
    if (::zlog::enabled())                                               \
      ::zlog::write(context, __LINE__, ::zlog::join(__VA_ARGS__));       \
  } while (0)
