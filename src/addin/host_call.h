#pragma once
// One host call's parameters: each read by its tag into the driver's typed
// arguments, and each answer written back.
#include <cstdint>
#include <string>

#include "codes/document_fates.h"
#include "codes/result_codes.h"
#include "driver/connection.h"
#include "host/memory_manager.h"
#include "host/variant.h"

namespace addin {

// What a method answers: the result code (kept only by the methods that set
// one, with the notice of a receipt whose close was not confirmed) and the
// host's boolean. Only here, at the host boundary, does a code become the
// host's boolean.
struct Reply {
  codes::ResultCode code;
  bool value;
  codes::DocumentNotice notice{};
};

// A method that writes no parameter.
constexpr long kWritesNone = -1;

class HostCall {
 public:
  // `out` is the parameter the method writes its output into (its row's
  // `writes`), or kWritesNone.
  HostCall(IMemoryManager* memory, tVariant* params, long out)
      : memory(memory), params(params), out(out) {}

  // A text (readText) and an XML document (readDocumentText): how it was
  // given, as the readers tell it.
  driver::Text text(long index) const;
  driver::Text document(long index) const;
  driver::Input<std::int64_t> whole(long index) const;
  driver::Input<double> amount(long index) const;

  // Writes a text into the output parameter: code 0, and whether the host's
  // memory took it (false also when the method writes none); a text that is
  // not UTF-8 ends the call as bad input (9, false).
  Reply setOutput(const std::string& text);

  // The answers of an operation: its code, and on 0 its output written into
  // the output parameter (the value says whether that worked).
  static Reply answer(driver::Code code) { return {code, code == 0}; }
  Reply answer(const driver::Result<std::string>& result);
  // An operation without output that may tell a document's fate.
  static Reply answer(const driver::Result<bool>& result) {
    return {result.code, result.code == 0, result.code ? result.notice : codes::DocumentNotice{}};
  }
  Reply answer(const driver::Result<std::int64_t>& result);

 private:
  IMemoryManager* memory;
  tVariant* params;
  long out;
};

}  // namespace addin
