#pragma once
// The 24 host methods: names in both languages, argument counts, and how the
// dispatch answers each.
#include <array>
#include <cstddef>
#include <cstdint>

#include "addin/host_call.h"
#include "driver/session.h"

namespace addin {

enum MethodId : long {
  kGetInterfaceRevision = 0,
  kGetDescription,
  kGetLastError,
  kGetParameters,
  kSetParameter,
  kOpen,
  kClose,
  kDeviceTest,
  kGetAdditionalActions,
  kDoAdditionalAction,
  kGetDataKKT,
  kOperationFN,
  kOpenShift,
  kCloseShift,
  kProcessCheck,
  kProcessCorrectionCheck,
  kPrintTextDocument,
  kCashInOutcome,
  kPrintXReport,
  kPrintCheckCopy,
  kGetCurrentStatus,
  kReportCurrentStatusOfSettlements,
  kOpenCashDrawer,
  kGetLineLength,
  kMethodCount
};

// How the dispatch answers a method.
enum class Answer : uint8_t {
  Revision,     // VTYPE_I4 3001, any argument count
  LastError,    // VTYPE_I4 result code, message into parameter 0
  Bound,        // VTYPE_BOOL from the operation the row binds
  Refused,      // the call fails, any argument count
  Unsupported,  // VTYPE_BOOL false with result code 4, any argument count
};

// Reads a method's parameters, runs its one session operation and writes its
// output back; the parameter count is checked before.
using Bind = Reply (*)(driver::Session& session, HostCall& call);

struct MethodRow {
  const char* english;
  const char* russian;  // UTF-8
  long params;
  uint8_t writes;       // bit n: the method writes its result into parameter n
  Answer answer;
  bool setsResultCode;  // the reply's code becomes the result code
  Bind bind;            // for Answer::Bound rows; null for the others
};

extern const std::array<MethodRow, kMethodCount> methodTable;

// Row of a method number, or null outside 0..23.
const MethodRow* methodRow(long number);

}  // namespace addin
