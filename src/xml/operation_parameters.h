#pragma once
// The host's operation parameters: <any><Parameters CashierName=".." CashierINN=".."/></any>.
#include <string>

namespace xml {

struct OperationParameters {
  // Never fails: unreadable text, no root or no Parameters child give empty texts.
  static OperationParameters parse(const std::string& text);

  std::string cashierName;
  std::string cashierInn;
};

}  // namespace xml
