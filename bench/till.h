#pragma once
// The host's side of the long runs: the add-in loaded by path and driven
// through its binary interface by the host kit's till, with a memory manager
// that frees every text once the host has read it, as a till does.
#include <string>

#include "host_kit/memory_manager.h"
#include "host_kit/till.h"

namespace bench {

using host_kit::amountArg;
using host_kit::HostArg;
using host_kit::outArg;
using host_kit::textArg;
using host_kit::wholeArg;
using HostMemory = host_kit::MemoryManager;

// The register's address the long runs connect to.
constexpr const char* kTillAddress = "127.0.0.20";

// A till of the long runs: initialised, with the register's serial number at
// the bench's address.
class Till : public host_kit::Till {
 public:
  Till(host_kit::Library& library, HostMemory& memory, const std::string& serial)
      : host_kit::Till(library, memory, serial, kTillAddress) {}
};

}  // namespace bench
