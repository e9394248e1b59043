#include "addin/addin_zelvar.h"
#include "addin/host_values.h"
#include "addin/method_table.h"
#include "addin/texts.h"
#include "device/result_code.h"
#include "zlog/log.h"

namespace {
constexpr int32_t kInterfaceRevision = 3001;
}

bool AddInZelvar::dispatch(long number, tVariant* result, tVariant* params, long count) {
  const addin::MethodRow* row = addin::methodRow(number);
  ZLOG("AddInZelvar::CallAsFunc", "call ", row ? row->english : "(null)", " as func");
  if (!row || !result) return false;
  const bool anyCount = row->answer == addin::Answer::Revision ||
                        row->answer == addin::Answer::Unsupported;
  if (!anyCount && count != row->params) return false;
  if (row->params > 0 && !anyCount && !params) return false;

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
      resultCode = device::kUnsupported;
      result->bVal = false;
      return true;
    case addin::Answer::Handler:
      break;
  }

  result->vt = VTYPE_BOOL;
  result->bVal = false;
  bool value = false;
  try {
    value = row->handler ? (this->*row->handler)(params) : false;
  } catch (const addin::BadHostText&) {
    // A host text that is not UTF-16 ends the call as bad input.
    if (row->setsResultCode) resultCode = device::kInputParametersError;
    value = false;
  }
  result->bVal = value;
  return true;
}

int32_t AddInZelvar::getLastError(tVariant* params) {
  if (const char* message = addin::errorMessage(resultCode)) {
    try {
      setString(&params[0], message);
    } catch (const addin::BadHostText&) {
    }
  }
  return resultCode;
}
