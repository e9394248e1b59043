/*
 * Turns the outcome of a finished host call into its closing log record: the method row decides
 * whether a result code belongs in it, and the boolean and the code decide the severity.
 */
#include "addin/call_record.h"

#include <algorithm>
#include <iterator>

#include "addin/method_table.h"
#include "codes/result_codes.h"

namespace addin {
namespace {

// A false call whose code is not in this table is logged as an error.
constexpr std::int32_t kRefusals[] = {
    codes::kWrongSerialNumber,   codes::kInputParametersError, codes::kShiftAlreadyOpen,
    codes::kShiftTooLong,        codes::kPaymentParametersError, codes::kNotEnoughMoney,
    codes::kOperationNotAllowed, codes::kShiftAlreadyClosed,
};

}  // namespace

zlog::Severity callSeverity(bool value, std::int32_t code) {
  if (value) return zlog::Severity::debug;
  const bool refusal = std::find(std::begin(kRefusals), std::end(kRefusals), code) != std::end(kRefusals);
  return refusal ? zlog::Severity::warn : zlog::Severity::error;
}

void logCallEnd(long method, bool value, std::int32_t code, std::int64_t milliseconds) {
  if (!zlog::enabled()) return;
  const MethodRow* row = methodRow(method);
  const char* name = row ? row->english : "(null)";
  // The LastError method sets no code but returns the kept one, so its record shows the code it
  // has just reported.
  const bool codeOfItsOwn = row && (row->setsResultCode || row->answer == Answer::LastError);
  if (!codeOfItsOwn) {
    zlog::endCall("AddInZelvar::CallAsFunc", __LINE__, value ? zlog::Severity::debug : zlog::Severity::warn,
                  zlog::join(name, ": ", value ? "true" : "false", ", no result code of its own, ", milliseconds,
                             " ms"));
    return;
  }
  const char* message = codes::resultMessage(code, false);
  // A code without a message is still logged by its number.
  zlog::endCall("AddInZelvar::CallAsFunc", __LINE__, callSeverity(value, code),
                zlog::join(name, ": ", value ? "true" : "false", ", ", code, " ", message ? message : "", ", ",
                           milliseconds, " ms"));
}

}  // namespace addin
