#include "method_guide.h"

#include <map>

namespace zc {

namespace {
using K = ParamKind;
const ParamGuide kId{K::DeviceId, "device id", "идентификатор устройства"};
const ParamGuide kOperation{K::Text, "operation parameters XML", "параметры операции XML"};
const ParamGuide kOutput{K::OutText, "out: result XML", "out: результат XML"};

const std::map<std::string, std::vector<ParamGuide>>& guides() {
  static const std::map<std::string, std::vector<ParamGuide>> table = {
      {"GetInterfaceRevision", {}},
      {"GetDescription", {{K::OutText, "out: driver description XML", "out: описание драйвера XML"}}},
      {"GetLastError", {{K::OutText, "out: message", "out: сообщение"}}},
      {"GetParameters", {{K::OutText, "out: settings form XML", "out: форма настроек XML"}}},
      {"SetParameter", {{K::Text, "name (Serial or Ipaddr)", "имя (Serial или Ipaddr)"}, {K::Text, "value", "значение"}}},
      {"Open", {{K::OutText, "out: device id", "out: идентификатор устройства"}}},
      {"Close", {kId}},
      {"DeviceTest", {{K::OutText, "out: description", "out: описание"},
                      {K::OutText, "out: demo mode (not written)", "out: демо-режим (не заполняется)"}}},
      {"GetAdditionalActions", {{K::OutText, "out: actions XML", "out: действия XML"}}},
      {"DoAdditionalAction", {{K::Text, "action name", "имя действия"}}},
      {"GetDataKKT", {kId, {K::OutText, "out: registration table XML", "out: таблица регистрации XML"}}},
      {"OperationFN",
       {kId, {K::Number, "operation: 1 register, 2 change, 3 close archive",
                "операция: 1 регистрация, 2 изменение, 3 закрытие архива"},
       {K::Text, "registration table XML", "таблица регистрации XML"}}},
      {"OpenShift", {kId, kOperation, kOutput}},
      {"CloseShift", {kId, kOperation, kOutput}},
      {"ProcessCheck", {kId, {K::Unread, "electronically (not read)", "электронно (не читается)"},
        {K::Text, "receipt package XML", "пакет чека XML"}, kOutput}},
      {"ProcessCorrectionCheck", {kId, {K::Text, "receipt package XML", "пакет чека XML"}, kOutput}},
      {"PrintTextDocument", {kId, {K::Text, "text document package XML", "пакет текстового документа XML"}}},
      {"CashInOutcome", {kId, kOperation, {K::Amount, "amount: 0 or more deposit, below 0 withdrawal",
                  "сумма: 0 и больше внесение, меньше 0 выемка"}}},
      {"PrintXReport", {kId, {K::Unread, "not read", "не читается"}}},
      {"PrintCheckCopy", {kId, {K::Text, "document number", "номер документа"}}},
      {"GetCurrentStatus", {kId, kOperation, kOutput}},
      {"ReportCurrentStatusOfSettlements", {kId, kOperation, kOutput}},
      {"OpenCashDrawer", {kId}},
      {"GetLineLength", {kId, {K::OutNumber, "out: line length", "out: ширина строки"}}},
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
