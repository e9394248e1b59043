#pragma once
// A device call that answers with a record: the call's code, or a protocol
// error (code 1) when its answer does not read as that record.
#include <cstdint>
#include <optional>
#include <string>

#include "codes/result_codes.h"

namespace driver {

// Runs `call(&text)` and, when it succeeds, reads `text` into `record`
// (records are not copyable, hence the optional).
template <typename Record, typename Call>
std::int32_t readAnswer(std::optional<Record>& record, Call&& call) {
  std::string text;
  if (const std::int32_t code = call(&text)) return code;
  record.emplace(text);
  return record->valid() ? codes::kOk : codes::kProtocolError;
}

}  // namespace driver
