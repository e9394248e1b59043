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
  if (!readWholeNumber(params[index], number.value)) number.given = driver::Given::WrongKind;
  return number;
}

driver::Input<double> HostCall::amount(long index) const {
  driver::Input<double> number;
  if (!readAmount(params[index], number.value)) number.given = driver::Given::WrongKind;
  return number;
}

bool HostCall::setText(long index, const std::string& text) {
  return setStringParam(memory, &params[index], text);
}

Reply HostCall::answer(const driver::Result<std::string>& result, long out) {
  if (result.code) return {result.code, false};
  return {0, setText(out, result.value)};
}

Reply HostCall::answer(const driver::Result<std::int64_t>& result, long out) {
  if (result.code) return {result.code, false};
  writeWholeNumber(params[out], result.value);
  return {0, true};
}

}  // namespace addin
