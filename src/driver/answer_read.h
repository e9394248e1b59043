#pragma once
// A device call that answers with a record: the call's code, or a protocol
// error (code 1) when its answer does not read as that record or lacks a
// member that `use` requires.
#include "codes/result_codes.h"
#include "device/answer_rows.h"
#include "device/zelvar_intf.h"

namespace driver {

// Reads the reply's text into `record` for `use` when the call succeeded; on
// any other code `record` is left as it was.
template <typename Record>
codes::ResultCode readAnswer(Record& record, device::Uses use, const device::Reply& reply) {
  if (reply.code) return reply.code;
  record = Record(reply.text, use);
  return record.valid() ? codes::kOk : codes::kProtocolError;
}

}  // namespace driver
