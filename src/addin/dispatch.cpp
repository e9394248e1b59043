/*
 * Carries one host call from method number to answer. The method row sets the checks on the
 * parameters and whether the answer is made here or by the row's bound function, which works
 * through a HostCall. The code and notice kept from a call stay in the component until a later
 * call replaces them, and getLastError reads them from there.
 */
#include "addin/addin_zelvar.h"
#include "addin/call_arguments.h"
#include "addin/host_call.h"
#include "addin/host_values.h"
#include "addin/method_table.h"
#include "addin/texts.h"
#include "codes/result_codes.h"
#include "zlog/log.h"

namespace {
constexpr int32_t kInterfaceRevision = 3001;
}

bool AddInZelvar::dispatch(long number, tVariant* result, tVariant* params, long count) {
  const addin::MethodRow* row = addin::methodRow(number);
  ZLOG_AS("AddInZelvar::CallAsFunc", "call ", row ? row->english : "(null)", " as func");
  if (!row || !result) return false;
  // These two kinds read neither params nor count, so neither is checked or logged for them.
  const bool anyCount = row->answer == addin::Answer::Revision ||
                        row->answer == addin::Answer::Unsupported;
  if (!anyCount && count != row->params) return false;
  if (row->params > 0 && !anyCount && !params) return false;
  if (!anyCount) addin::logArguments(number, params, count);

  switch (row->answer) {
    case addin::Answer::Revision:
      result->vt = VTYPE_I4;
      result->lVal = kInterfaceRevision;
      return true;
    case addin::Answer::LastError:
      result->vt = VTYPE_I4;
      result->lVal = getLastError(params);
      return true;
    case addin::Answer::Refused:
      return false;
    case addin::Answer::Unsupported:
      result->vt = VTYPE_BOOL;
      resultCode = codes::kUnsupported;
      resultNotice = {};
      result->bVal = false;
      return true;
    case addin::Answer::Bound:
      break;
  }

  // Set before the operation runs, so an exception leaves the host a valid false in the result.
  result->vt = VTYPE_BOOL;
  result->bVal = false;
  addin::HostCall call(memoryManager, params, row->writes);
  addin::Reply reply{codes::kOk, false};
  if (row->bind) reply = row->bind(device, call);
  // A method that sets no code leaves the previous one in place, so GetLastError still describes
  // the earlier operation.
  if (row->setsResultCode) {
    resultCode = reply.code;
    resultNotice = reply.notice;
  }
  result->bVal = reply.value;
  // True means the call was carried out; whether the operation succeeded is in the boolean above.
  return true;
}

int32_t AddInZelvar::getLastError(tVariant* params) {
  const std::string description = addin::errorDescription(resultCode, resultNotice);
  // Not written when the host's memory refuses it: the code still answers.
  if (!description.empty()) addin::setStringParam(memoryManager, &params[0], description);
  return resultCode;
}
