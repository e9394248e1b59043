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

}  // namespace driver
