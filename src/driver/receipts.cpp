// Fiscal receipts and correction receipts: the package is read and turned
// into the whole device document before the register sees any of it. A
// receipt whose close the register did not confirm is looked up: the
// register's last fiscal document against the one just after it opened
// tells whether it was printed (driver/document_run.cpp).
#include <optional>

#include "codes/document_fates.h"
#include "codes/result_codes.h"
#include "device/zelvar_intf.h"
#include "device/zelvar_records.h"
#include "driver/document_run.h"
#include "driver/fiscal_document.h"
#include "driver/receipts.h"
#include "xml/check_package.h"
#include "xml/output_documents.h"
#include "zlog/log.h"

namespace driver {

namespace {

// The fiscal data of the close answer as the host gets them; a protocol
// error (1) when the answer does not read or does not name what the register
// printed: a document number (they start at 1) and its fiscal sign. The shift
// and the date may be absent and are then 0.
Result<std::string> receiptOutput(const std::string& closeAnswer, const zlog::Where& where) {
  const device::ZelvarResponseQuery closed(closeAnswer, device::use::documentClosed);
  if (!closed.valid()) return {codes::kProtocolError};
  if (!closed.fd_document_number.present || closed.fd_document_number.value == 0 || !closed.fd_sign.present) {
    ZLOG_AT(where, "the close answer names no fiscal document: fd_number ",
            closed.fd_document_number.present ? std::to_string(closed.fd_document_number.value) : "absent",
            ", fd_sign ", closed.fd_sign.present ? "present" : "absent");
    return {codes::kProtocolError};
  }
  xml::ReceiptOutputDocument output;
  output.setShiftNumber(closed.shift_id.value);
  output.setCheckNumber(closed.fd_document_number.value);
  output.setFiscalSign(closed.fd_sign.value);
  output.setDateTime(closed.fd_date.value);
  return {codes::kOk, output.toText()};
}

// A receipt run on the identifier's connection ends with the code the
// connection gives (2 for another register after a reconnection), and gives
// its output only on 0.
Result<std::string> onConnectionEnd(Result<std::string> done, Code code) {
  done.code = code;
  if (code != codes::kOk) done.value.clear();
  return done;
}

using BuildDocument = Code (*)(const xml::CheckPackage&, FiscalDocument&);

// ProcessCheck's and ProcessCorrectionCheck's common steps. Each attempt on
// the connection builds the document, sends it and reads its output from
// the close answer.
Result<std::string> receiptCall(Connection& c, const std::string& packageText, BuildDocument build,
                                const zlog::Where& where) {
  c.settled = {};
  bool closeUnconfirmed = false;
  Result<std::string> done;
  const Code code = onConnection(c, [&] {
    done = {};
    closeUnconfirmed = false;
    FiscalDocument document;
    if ((done.code = build(xml::CheckPackage(packageText), document))) return done.code;
    const DocumentSent sent = sendDocument(c, document, codes::Subject::receipt, 0, where);
    done.code = sent.code;
    done.notice = sent.notice;
    closeUnconfirmed = sent.closeUnconfirmed;
    if (done.code != codes::kOk) return done.code;
    const Result<std::string> output = receiptOutput(sent.closeAnswer, where);
    done.value = output.value;
    if (output.code == codes::kOk) return done.code;
    // The register closed it, but its answer does not say as what.
    done.code = output.code;
    done.notice = lookUpClosed(c, c.deviceHandle);
    ZLOG_AT(where, codes::noticeText(done.notice, false));
    return done.code;
  });
  // Decided once the connection is settled: a restart that cut the close
  // leaves it to the new connection.
  if (closeUnconfirmed) {
    done.notice = closeFate(c, codes::Subject::receipt, 0, where);
    ZLOG_AT(where, codes::noticeText(done.notice, false));
  }
  return onConnectionEnd(done, code);
}

}  // namespace

Result<std::string> processCheck(Connection& c, const Text& id, const Text& package, const char* packageContext) {
  if (const Code code = admit(c, id)) return {code};
  if (const Code code = need(package)) return {code};
  if (packageContext) ZLOG_AS(packageContext, package.value);
  return receiptCall(c, package.value, buildReceipt, ZLOG_HERE("AddInZelvar::processCheck"));
}

Result<std::string> processCorrectionCheck(Connection& c, const Text& id, const Text& package) {
  if (const Code code = admit(c, id)) return {code};
  if (const Code code = need(package)) return {code};
  return receiptCall(c, package.value, buildCorrection, ZLOG_HERE("AddInZelvar::processCorrectionCheck"));
}

}  // namespace driver
