#pragma once
// One fiscal document as the register takes it: the open request, the lines
// in package order, the close request. Built whole before the first device
// call, so a package that cannot be sent reaches no device at all.
#include <cstdint>
#include <string>
#include <vector>

#include "codes/result_codes.h"
#include "xml/check_package.h"
#include "zlog/log.h"

namespace device {
class ZelvarIntf;
}  // namespace device

namespace driver {

enum class LineCall : std::uint8_t { AddText, AddItem, SetAgent };

struct DocumentLine {
  LineCall call;
  std::string request;
  const char* logLabel;  // written before the request text; null: not logged
};

struct FiscalDocument {
  std::string open;
  std::vector<DocumentLine> lines;
  std::string close;
};

// The document of a receipt (operation types 1 to 4). A result code: 0, or
// 9 for an operation type, a position element, a VAT rate, a quantity or an
// amount the register cannot take.
codes::ResultCode buildReceipt(const xml::CheckPackage& package, FiscalDocument& document);
// The document of a correction receipt (operation types 1 and 3): fiscal
// positions only, text lines and barcodes are not sent. Codes as above.
codes::ResultCode buildCorrection(const xml::CheckPackage& package, FiscalDocument& document);

// Opens the document, sends its lines, closes it with the close answer into
// `closeAnswer`. The first failing call ends it with that call's code (5 for
// an exception from the library, which is logged at `where` and goes
// no further); a failure after an opening that the register did not clearly
// refuse sends one cancel, whose own answer is ignored.
// `unsure` is the session's: true when an earlier document may still be open
// on the register, which then gets one cancel, its answer ignored, before the
// open; on return, true when this document ended without a confirmed close
// or cancel. `closeUnconfirmed` is true when the close was sent and failed
// without the register's clear refusal: it may have printed the document.
// The lines' labels and requests go to the log at `where`, the
// operation's place.
codes::ResultCode sendDocument(device::ZelvarIntf& intf, std::int32_t handle, const FiscalDocument& document,
                               const zlog::Where& where, std::string& closeAnswer, bool& unsure,
                               bool& closeUnconfirmed);

}  // namespace driver
