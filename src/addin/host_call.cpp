/*
 * Sits between the host's parameters and the driver's typed arguments: the readers of host values
 * fill each input together with how it was given, and an operation's result comes back as a Reply,
 * its output written into the parameter chosen by the row. Indexes are not checked here; dispatch
 * has already matched the count to the row.
 */
#include "addin/host_call.h"

#include "addin/host_values.h"
#include "platform/utf.h"

namespace addin {

namespace {
using TextReader = driver::Given (*)(const tVariant&, std::string&);

driver::Text readWith(TextReader read, const tVariant& param) {
  driver::Text text;
  text.given = read(param, text.value);
  return text;
}
}  // namespace

driver::Text HostCall::text(long index) const { return readWith(readText, params[index]); }

driver::Text HostCall::document(long index) const { return readWith(readDocumentText, params[index]); }

driver::Input<std::int64_t> HostCall::whole(long index) const {
  driver::Input<std::int64_t> number;
  // The reader has set the value to 0 by then, so a refused argument carries no stale number.
  if (!readWholeNumber(params[index], number.value)) number.given = driver::Given::WrongKind;
  return number;
}

driver::Input<double> HostCall::amount(long index) const {
  driver::Input<double> number;
  if (!readAmount(params[index], number.value)) number.given = driver::Given::WrongKind;
  return number;
}

Reply HostCall::setOutput(const std::string& text) {
  if (out == kWritesNone || !memory) return {codes::kOk, false};
  // What is written ends at its first zero byte, as the host reads it.
  if (!platform::isUtf8(text.c_str())) return {codes::kInputParametersError, false};
  // Code 0 with false means the operation worked but its text did not reach the host.
  return {codes::kOk, setStringParam(memory, &params[out], text)};
}

Reply HostCall::answer(const driver::Result<std::string>& result) {
  // A failed operation leaves the output parameter as the host passed it.
  if (result.code) return {result.code, false, result.notice};
  return setOutput(result.value);
}

Reply HostCall::answer(const driver::Result<std::int64_t>& result) {
  if (result.code) return {result.code, false};
  if (out == kWritesNone) return {codes::kOk, false};
  writeWholeNumber(params[out], result.value);
  return {codes::kOk, true};
}

}  // namespace addin
