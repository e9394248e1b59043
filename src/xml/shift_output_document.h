#pragma once
// The result document of the shift, status and settlement operations:
// OutputParameters/Parameters, plus the counter elements of a shift close.
#include <cstdint>
#include <string>

#include "xml/output_document.h"

namespace xml {

class ShiftOutputDocument : public OutputDocument {
 public:
  ShiftOutputDocument();

  void setDateTime(std::int64_t seconds);
  void setShiftNumber(std::uint32_t n);
  void setShiftState(std::int32_t state);
  void setFnError(bool v);
  void setFnFail(bool v);
  void setFnOverflow(bool v);
  void setCashBalance(double amount);
  void setBacklogDocumentsCounter(std::uint32_t count);
  void setBacklogDocumentFirstNumber(std::uint32_t n);
  void setBacklogDocumentFirstDateTime(std::int64_t seconds);
  void setCheckNumber(std::uint32_t n);
  void setShiftClosingCheckNumber(std::uint32_t n);

  // Appends CountersOperationType<type> with its one Parameters child as the
  // last child of Parameters.
  void addCounters(int type, std::uint32_t checkCount, double checksTotal,
                   std::uint32_t correctionCount, double correctionsTotal);
};

}  // namespace xml
