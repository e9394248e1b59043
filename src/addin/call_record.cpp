#include "addin/call_record.h"

#include "addin/method_table.h"
#include "codes/result_codes.h"

namespace addin {
zlog::Severity callSeverity(bool value, std::int32_t code) {
  if (value) return zlog::Severity::debug;
  return codes::isRefusal(code) ? zlog::Severity::warn : zlog::Severity::error;
}

void logCallEnd(long method, bool value, std::int32_t code, std::int64_t milliseconds) {
  if (!zlog::enabled()) return;
  const MethodRow* row = methodRow(method);
  const char* name = row ? row->english : "(null)";
  const bool codeOfItsOwn = row && (row->setsResultCode || row->answer == Answer::LastError);
  if (!codeOfItsOwn) {
    zlog::endCall("AddInZelvar::CallAsFunc", __LINE__, value ? zlog::Severity::debug : zlog::Severity::warn,
                  zlog::join(name, ": ", value ? "true" : "false", ", no result code of its own, ", milliseconds,
                             " ms"));
    return;
  }
  const char* message = codes::resultMessage(code, false);
  zlog::endCall("AddInZelvar::CallAsFunc", __LINE__, callSeverity(value, code),
                zlog::join(name, ": ", value ? "true" : "false", ", ", code, " ", message ? message : "", ", ",
                           milliseconds, " ms"));
}

}  // namespace addin
