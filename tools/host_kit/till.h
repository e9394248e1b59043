#pragma once
// One component of the loaded add-in as a till drives it: method by English
// name, texts in, the texts written into out-arguments back (and freed), the
// code of the last call after.
#include <deque>
#include <utility>
#include <string>
#include <vector>

#include "host_kit/component.h"
#include "host_kit/library.h"
#include "host_kit/memory_manager.h"
#include "host_kit/variant.h"

namespace host_kit {

// An argument as the host passes it: a text, a whole number (I4), an amount
// (R8), or an out-argument (EMPTY).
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
  // A component of the library with the host's memory manager; not yet initialised.
  Till(Library& library, MemoryManager& memory);
  // Set up as the host does: Init, then the register's serial number and address.
  Till(Library& library, MemoryManager& memory, const std::string& serial, const std::string& address);
  // Done, then DestroyObject, as the host ends a component.
  ~Till();
  Till(const Till&) = delete;
  Till& operator=(const Till&) = delete;

  Component& component() { return comp; }
  bool setParameter(const std::string& name, const std::string& value);
  bool open();  // Open; keeps the device identifier
  bool close();
  const std::string& deviceId() const { return id; }
  // ProcessCheck with the package; the result document's text into *output.
  bool processCheck(const std::string& package, std::string* output = nullptr);
  // A method of (identifier, texts..., out text): the out text into `output`.
  bool withOutput(const char16_t* method, const std::vector<std::string>& texts, std::string& output);
  // GetLastError: the code, and its message into *message.
  long lastError(std::string* message = nullptr);

  // Each call answers the method's boolean result (false when it is refused).
  // With arguments: the texts written into out-arguments go to *outputs, one
  // per Out argument.
  bool call(const char16_t* method, const std::vector<HostArg>& args, std::vector<std::string>* outputs = nullptr);
  // With the host's records as they are, for what arguments cannot say.
  bool call(const char16_t* method, Variant* params, long count);
  bool call(const char16_t* method, std::vector<Variant>& params);
  // A text record pointing at storage the till keeps for its lifetime.
  Variant text(const std::string& value);

 private:
  Library& library;
  MemoryManager& memory;
  void* object = nullptr;
  Component comp;
  std::string id;
  std::deque<std::u16string> texts;
};

}  // namespace host_kit
