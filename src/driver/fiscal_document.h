#pragma once
// One fiscal document as the register takes it: the open request, the lines
// in package order, the close request. Built whole before the first device
// call, so a package that cannot be sent reaches no device at all.
#include <cstdint>
#include <string>
#include <vector>

#include "codes/result_codes.h"
#include "device/zelvar_exports.h"
#include "xml/check_package.h"
#include "zlog/log.h"

namespace driver {

// A line goes to zelvar3_fremu_add_text, zelvar3_fremu_add_item or
// zelvar3_fremu_set_agent.
struct DocumentLine {
  device::Export task;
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

}  // namespace driver
