#pragma once
// The host's side of the long runs: the add-in loaded by path and driven
// through its binary interface (the test host's declarations), with a memory
// manager that frees every text once the host has read it, as a till does.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "host.h"

namespace bench {

// The host's allocator with the host's table layout; counts what is live.
class HostMemory {
 public:
  HostMemory();
  ~HostMemory();
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;
  void* object() { return this; }
  std::size_t liveBlocks() const { return live.size(); }
  // Frees a text the add-in handed over.
  void release(void* block);

 private:
  void* const* table;  // must stay the first member: the object's table pointer
  std::map<void*, std::size_t> live;
  static bool TH_CC alloc(HostMemory* self, void** memory, unsigned long bytes);
  static void TH_CC free(HostMemory* self, void** memory);
  friend struct HostMemoryTable;
};

// An argument as the host passes it: a text, a whole number, an amount, or
// an out-argument (EMPTY).
struct HostArg {
  enum Kind { Text, Whole, Amount, Out } kind;
  std::string text;
  double number = 0;
};
inline HostArg textArg(std::string t) { return {HostArg::Text, std::move(t), 0}; }
inline HostArg wholeArg(int n) { return {HostArg::Whole, {}, static_cast<double>(n)}; }
inline HostArg amountArg(double a) { return {HostArg::Amount, {}, a}; }
inline HostArg outArg() { return {HostArg::Out, {}, 0}; }

class Till {
 public:
  // One component of the loaded add-in, set up as the host does (memory
  // manager, Init, the serial number and address of the register).
  Till(th::Library& library, HostMemory& memory, const std::string& serial);
  ~Till();
  Till(const Till&) = delete;
  Till& operator=(const Till&) = delete;

  bool open();  // Open; keeps the device identifier
  bool close();
  // ProcessCheck with the package; the result document's text into *output.
  bool processCheck(const std::string& package, std::string* output = nullptr);
  // Any method by its English name; the texts written into out-arguments go
  // to *outputs (one per Out argument) and are freed.
  bool call(const char16_t* method, const std::vector<HostArg>& args,
            std::vector<std::string>* outputs = nullptr);
  long lastError();
  const std::string& deviceId() const { return id; }

 private:
  bool setParameter(const std::string& name, const std::string& value);
  th::Library& library;
  HostMemory& memory;
  void* object = nullptr;
  th::Component component{nullptr};
  std::string id;
};

}  // namespace bench
