/*
 * Stands between the host's raw parameters and the typed values of the session. An input that does
 * not fit is marked in its given field and passed on, which leaves the decision to the receiver.
 * Indexes are not checked here: dispatch compares the parameter count before it builds a HostCall.
 */
#include "addin/host_call.h"

#include "addin/host_values.h"

namespace addin {

namespace {
using TextReader = bool (*)(const tVariant&, std::string&);

driver::Text readWith(TextReader read, const tVariant& param) {
  driver::Text text;
  try {
    if (!read(param, text.value)) text.given = driver::Given::WrongKind;
  } catch (const BadHostText&) {
    text.value.clear();
    text.given = driver::Given::Unconvertible;
  }
  return text;
}
}  // namespace

driver::Text HostCall::text(long index) const { return readWith(readText, params[index]); }

driver::Text HostCall::document(long index) const { return readWith(readDocumentText, params[index]); }

driver::Input<std::int64_t> HostCall::whole(long index) const {
  driver::Input<std::int64_t> number;
  // On a wrong kind the reader leaves 0 in the value, so the mark alone tells it from a real 0.
  if (!readWholeNumber(params[index], number.value)) number.given = driver::Given::WrongKind;
  return number;
}

driver::Input<double> HostCall::amount(long index) const {
  driver::Input<double> number;
  if (!readAmount(params[index], number.value)) number.given = driver::Given::WrongKind;
  return number;
}

bool HostCall::setOutput(const std::string& text) {
  if (out == kWritesNone) return false;
  return setStringParam(memory, &params[out], text);
}

Reply HostCall::answer(const driver::Result<std::string>& result) {
  if (result.code) return {result.code, false, result.notice};
  // Code 0 with a false value means the operation succeeded but its text could not be written to
  // the host.
  return {codes::kOk, setOutput(result.value)};
}

Reply HostCall::answer(const driver::Result<std::int64_t>& result) {
  // No notice is passed on here, unlike in the text answer above.
  if (result.code) return {result.code, false};
  if (out == kWritesNone) return {codes::kOk, false};
  writeWholeNumber(params[out], result.value);
  return {codes::kOk, true};
}

}  // namespace addin
