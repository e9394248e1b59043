#pragma once
// A device call that answers with a record: the call's code, or a protocol
// error (code 1) when its answer does not read as that record or lacks a
// member that `use` requires.
#include <string>

#include "codes/result_codes.h"
#include "device/answer_rows.h"

namespace driver {

// Runs `call(&text)` and, when it succeeds, reads `text` into `record` for
// `use`; on any other code `record` is left as it was.
template <typename Record, typename Call>
codes::ResultCode readAnswer(Record& record, device::Uses use, Call&& call) {
  std::string text;
  if (const codes::ResultCode code = call(&text)) return code;
  record = Record(text, use);
  return record.valid() ? codes::kOk : codes::kProtocolError;
}

}  // namespace driver
