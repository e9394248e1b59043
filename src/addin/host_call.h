#pragma once
// One host call's parameters: each read by its tag into the session's typed
// arguments, and each answer written back.
#include <cstdint>
#include <string>

#include "driver/session.h"
#include "host/memory_manager.h"
#include "host/variant.h"

namespace addin {

// What a method answers: the result code (kept only by the methods that set
// one) and the host's boolean.
struct Reply {
  std::int32_t code;
  bool value;
};

class HostCall {
 public:
  HostCall(IMemoryManager* memory, tVariant* params) : memory(memory), params(params) {}

  // A text (readText) and an XML document (readDocumentText). A text that
  // does not convert is Given::Unconvertible, any other tag Given::WrongKind.
  driver::Text text(long index) const;
  driver::Text document(long index) const;
  driver::Input<std::int64_t> whole(long index) const;
  driver::Input<double> amount(long index) const;

  // Writes a text into parameter `index`; false when the host's memory
  // refuses it. A text that is not UTF-8 throws BadHostText.
  bool setText(long index, const std::string& text);

  // The answers of an operation: its code, and on 0 its output written into
  // parameter `out` (the value says whether that worked).
  static Reply answer(driver::Code code) { return {code, code == 0}; }
  Reply answer(const driver::Result<std::string>& result, long out);
  Reply answer(const driver::Result<std::int64_t>& result, long out);

 private:
  IMemoryManager* memory;
  tVariant* params;
};

}  // namespace addin
