#pragma once
// The result document of a receipt: OutputParameters/Parameters with the
// receipt's fiscal data.
#include <cstdint>
#include <string>

#include "xml/output_document.h"

namespace xml {

class ReceiptOutputDocument : public OutputDocument {
 public:
  ReceiptOutputDocument();

  void setCheckNumber(std::uint32_t n);
  void setShiftNumber(std::uint32_t n);
  void setFiscalSign(std::uint32_t n);
  void setDateTime(std::int64_t seconds);

  using OutputDocument::toText;
};

}  // namespace xml
