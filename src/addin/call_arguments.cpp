#include "addin/call_arguments.h"

#include <charconv>
#include <string>

#include "addin/host_values.h"
#include "addin/method_table.h"
#include "zlog/log.h"

namespace addin {
namespace {

// Without a format, to_chars gives the shortest digits that read back the same, at most 24
// characters for a double, so the buffer suffices and no error is checked.
std::string shortest(double value) {
  char digits[40];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// One argument read by its tag, as the readers of host values read it.
std::string described(const tVariant& param) {
  switch (param.vt) {
    case VTYPE_EMPTY:
    case VTYPE_NULL:
      return "empty";
    case VTYPE_PSTR:
    case VTYPE_PWSTR: {
      std::string text;
      switch (readDocumentText(param, text)) {
        case driver::Given::Yes: break;
        case driver::Given::WrongKind: return "text (unreadable)";
        case driver::Given::Unconvertible: return "text (not UTF-16)";
      }
      return "text " + text;  // made one line by the log
    }
    case VTYPE_BOOL:
      return param.bVal ? "bool true" : "bool false";
    case VTYPE_R4:
    case VTYPE_R8: {
      double amount = 0;
      return readAmount(param, amount) ? "real " + shortest(amount) : "real (not finite)";
    }
    default: {
      std::int64_t whole = 0;
      if (readWholeNumber(param, whole)) return "number " + std::to_string(whole);
      return "tag " + std::to_string(param.vt);
    }
  }
}

// The context under which the method's operation logs this argument whole,
// as its method row names it; null for an argument logged here.
const char* loggedAs(long method, long param, const tVariant& value) {
  if (value.vt != VTYPE_PWSTR && value.vt != VTYPE_PSTR) return nullptr;
  const MethodRow* row = methodRow(method);
  return row && row->package.param == param ? row->package.context : nullptr;
}

}  // namespace

void logArguments(long method, const tVariant* params, long count) {
  // Checked first, so no argument is converted while the log is off.
  if (!zlog::enabled() || !params) return;
  for (long i = 0; i < count; ++i) {
    if (const char* context = loggedAs(method, i, params[i]))
      ZLOG_AS("AddInZelvar::CallAsFunc", "argument ", i, " logged ", context);
    else
      ZLOG_AS("AddInZelvar::CallAsFunc", "argument ", i, " ", described(params[i]));
  }
}

}  // namespace addin
