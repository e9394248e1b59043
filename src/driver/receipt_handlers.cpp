// Fiscal receipts and correction receipts: the package is read and turned
// into the whole device document before the register sees any of it.
#include <nlohmann/json.hpp>

#include "addin/addin_zelvar.h"
#include "device/keys.h"
#include "device/result_code.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/fiscal_document.h"
#include "xml/check_package.h"
#include "xml/receipt_output_document.h"
#include "zlog/log.h"

namespace {

using BuildDocument = std::int32_t (*)(const xml::CheckPackage&, driver::FiscalDocument&);

// A close answer without the document's number is no receipt the host can
// record: its numbers would read 0.
bool carriesFiscalData(const ZelvarResponse& answer) {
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
  ZelvarResponseQuery closed(closeAnswer);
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
std::int32_t runReceipt(ZelvarIntf& intf, std::int32_t handle, const std::string& packageText,
                        BuildDocument build, const char* logContext, std::string& output,
                        bool& documentUnsure) {
  driver::FiscalDocument document;
  if (std::int32_t code = build(xml::CheckPackage(packageText), document)) return code;
  std::string closeAnswer;
  if (std::int32_t code = driver::sendDocument(intf, handle, document, logContext, closeAnswer,
                                                   documentUnsure))
    return code;
  // The receipt is closed on the register: nothing is left to cancel.
  return receiptOutput(closeAnswer, output) ? device::kOk : device::kProtocolError;
}

}  // namespace

bool AddInZelvar::processCheck(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  std::string packageText, output;
  if (!readTextArg(params[2], packageText)) return false;
  ZLOG("AddInZelvar::processCheck", packageText);
  resultCode = runReceipt(*intf, deviceHandle, packageText, driver::buildReceipt,
                          "AddInZelvar::processCheck", output, documentUnsure);
  return resultCode == device::kOk && setString(&params[3], output);
}

bool AddInZelvar::processCorrectionCheck(tVariant* params) {
  if (!startDeviceCall() || !checkDeviceId(params)) return false;
  std::string packageText, output;
  if (!readTextArg(params[1], packageText)) return false;
  resultCode = runReceipt(*intf, deviceHandle, packageText, driver::buildCorrection,
                          "AddInZelvar::processCorrectionCheck", output, documentUnsure);
  return resultCode == device::kOk && setString(&params[2], output);
}
