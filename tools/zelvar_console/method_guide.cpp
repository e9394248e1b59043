#include "method_guide.h"

#include <map>

namespace zc {

namespace {
using K = ParamKind;
const ParamGuide kId{K::DeviceId, "device id"};
const ParamGuide kOperation{K::Text, "operation parameters XML"};
const ParamGuide kOutput{K::OutText, "out: result XML"};

const std::map<std::string, std::vector<ParamGuide>>& guides() {
  static const std::map<std::string, std::vector<ParamGuide>> table = {
      {"GetInterfaceRevision", {}},
      {"GetDescription", {{K::OutText, "out: driver description XML"}}},
      {"GetLastError", {{K::OutText, "out: message"}}},
      {"GetParameters", {{K::OutText, "out: settings form XML"}}},
      {"SetParameter", {{K::Text, "name (Serial or Ipaddr)"}, {K::Text, "value"}}},
      {"Open", {{K::OutText, "out: device id"}}},
      {"Close", {kId}},
      {"DeviceTest", {{K::OutText, "out: description"}, {K::OutText, "out: demo mode (not written)"}}},
      {"GetAdditionalActions", {{K::OutText, "out: actions XML"}}},
      {"DoAdditionalAction", {{K::Text, "action name"}}},
      {"GetDataKKT", {kId, {K::OutText, "out: registration table XML"}}},
      {"OperationFN",
       {kId, {K::Number, "operation: 1 register, 2 change, 3 close archive"}, {K::Text, "registration table XML"}}},
      {"OpenShift", {kId, kOperation, kOutput}},
      {"CloseShift", {kId, kOperation, kOutput}},
      {"ProcessCheck", {kId, {K::Unread, "electronically (not read)"}, {K::Text, "receipt package XML"}, kOutput}},
      {"ProcessCorrectionCheck", {kId, {K::Text, "receipt package XML"}, kOutput}},
      {"PrintTextDocument", {kId, {K::Text, "text document package XML"}}},
      {"CashInOutcome", {kId, kOperation, {K::Amount, "amount: 0 or more deposit, below 0 withdrawal"}}},
      {"PrintXReport", {kId, {K::Unread, "not read"}}},
      {"PrintCheckCopy", {kId, {K::Text, "document number"}}},
      {"GetCurrentStatus", {kId, kOperation, kOutput}},
      {"ReportCurrentStatusOfSettlements", {kId, kOperation, kOutput}},
      {"OpenCashDrawer", {kId}},
      {"GetLineLength", {kId, {K::OutNumber, "out: line length"}}},
  };
  return table;
}
}  // namespace

const std::vector<ParamGuide>& guideFor(const std::string& englishName) {
  static const std::vector<ParamGuide> none;
  auto it = guides().find(englishName);
  return it == guides().end() ? none : it->second;
}

bool isInput(ParamKind k) { return k == K::DeviceId || k == K::Text || k == K::Number || k == K::Amount; }
bool isOutput(ParamKind k) { return k == K::OutText || k == K::OutNumber; }

}  // namespace zc
