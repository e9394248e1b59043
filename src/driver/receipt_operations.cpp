// Fiscal receipts and correction receipts: the package is read and turned
// into the whole device document before the register sees any of it.
#include <nlohmann/json.hpp>

#include "codes/result_codes.h"
#include "device/keys.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/fiscal_document.h"
#include "driver/session.h"
#include "xml/check_package.h"
#include "xml/receipt_output_document.h"
#include "zlog/log.h"

namespace driver {

namespace {

using BuildDocument = std::int32_t (*)(const xml::CheckPackage&, FiscalDocument&);

// A close answer without the document's number is no receipt the host can
// record: its numbers would read 0.
bool carriesFiscalData(const device::ZelvarResponse& answer) {
  const nlohmann::json& whole = answer.document();
  const auto data = whole.find(device::kDataKey);
  if (data == whole.end() || !data->is_object()) return false;
  const auto number = data->find(device::keyName(device::key::fd_document_number));
  return number != data->end() && !number->is_null();
}

// The fiscal data of the close answer as the host gets them. Numbers are
// the device's unsigned 32-bit values: document 65536 is not document 0 and
// a fiscal sign of 2^31 or more is not negative.

bool receiptOutput(const std::string& closeAnswer, std::string& text) {
  device::ZelvarResponseQuery closed(closeAnswer);
  if (!closed.valid() || !carriesFiscalData(closed)) return false;
  xml::ReceiptOutputDocument output;
  output.setShiftNumber(closed.shift_id);
  output.setCheckNumber(static_cast<std::uint32_t>(closed.fd_number));
  output.setFiscalSign(static_cast<std::uint32_t>(closed.fd_sign));
  output.setDateTime(closed.fd_date);
  text = output.toText();
  return true;
}

// Builds the document, sends it and reads its result document into
// `output`; the result code.
std::int32_t runReceipt(device::ZelvarIntf& intf, std::int32_t handle, const std::string& packageText,
                        BuildDocument build, const zlog::Where& where, std::string& output,
                        bool& documentUnsure) {
  FiscalDocument document;
  if (std::int32_t code = build(xml::CheckPackage(packageText), document)) return code;
  std::string closeAnswer;
  if (std::int32_t code = sendDocument(intf, handle, document, where, closeAnswer, documentUnsure))
    return code;
  // The receipt is closed on the register: nothing is left to cancel.
  return receiptOutput(closeAnswer, output) ? codes::kOk : codes::kProtocolError;
}

}  // namespace

Result<std::string> Session::processCheck(const Text& id, const Text& package) {
  if (const Code code = admit(id)) return {code};
  if (const Code code = need(package)) return {code};
  ZLOG(package.value);
  Result<std::string> done;
  done.code = onConnection([&] {
    return runReceipt(*intf, deviceHandle, package.value, buildReceipt,
                      ZLOG_HERE("AddInZelvar::processCheck"), done.value, documentUnsure);
  });
  return done;
}

Result<std::string> Session::processCorrectionCheck(const Text& id, const Text& package) {
  if (const Code code = admit(id)) return {code};
  if (const Code code = need(package)) return {code};
  Result<std::string> done;
  done.code = onConnection([&] {
    return runReceipt(*intf, deviceHandle, package.value, buildCorrection,
                      ZLOG_HERE("AddInZelvar::processCorrectionCheck"), done.value, documentUnsure);
  });
  return done;
}

}  // namespace driver
