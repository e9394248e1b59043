/*
 * Holds one static table that maps a method's English name to the kinds and bilingual descriptions
 * of its parameters, plus two flags: whether the call leaves a result code and whether it prints a
 * fiscal document. guideFor hands out a reference into that table, or to a shared empty guide when
 * the name is not found. isInput and isOutput sort parameter kinds for the code that asks for
 * values and shows results. The table is built on first use and stays constant, so the references
 * remain valid while the program runs.
 */
#include "method_guide.h"

#include <map>

namespace zc {

namespace {
using K = ParamKind;
const ParamGuide kId{K::DeviceId, "device id", "идентификатор устройства"};
const ParamGuide kOperation{K::Text, "operation parameters XML", "параметры операции XML"};
const ParamGuide kOutput{K::OutText, "out: result XML", "out: результат XML"};

// An entry that stops after its parameter list keeps the struct's defaults: a code is set, nothing
// fiscal is printed. The flags are positional, so an entry that needs kFiscal has to spell out
// kCode before it.
constexpr bool kNoCode = false, kCode = true;
constexpr bool kFiscal = true;

// Which calls set a result code and which print fiscal documents is the
// add-in's behaviour, not its interface: the console knows it from here.
const std::map<std::string, MethodGuide>& guides() {
  // The order inside an entry is the parameter order, because listings number parameters by
  // position. ProcessCheck, for example, has the device id at 0, the unread flag at 1, the package
  // at 2 and the result at 3.
  static const std::map<std::string, MethodGuide> table = {
      {"GetInterfaceRevision", {{}, kNoCode}},
      {"GetDescription", {{{K::OutText, "out: driver description XML", "out: описание драйвера XML"}}, kNoCode}},
      {"GetLastError", {{{K::OutText, "out: message", "out: сообщение"}}}},  // its answer is the code
      {"GetParameters", {{{K::OutText, "out: settings form XML", "out: форма настроек XML"}}, kNoCode}},
      {"SetParameter",
       {{{K::Text, "name (Serial or Ipaddr)", "имя (Serial или Ipaddr)"}, {K::Text, "value", "значение"}}, kNoCode}},
      {"Open", {{{K::OutText, "out: device id", "out: идентификатор устройства"}}}},
      {"Close", {{kId}}},
      {"DeviceTest", {{{K::OutText, "out: description", "out: описание"},
                       {K::OutText, "out: demo mode (not written)", "out: демо-режим (не заполняется)"}}}},
      {"GetAdditionalActions", {{{K::OutText, "out: actions XML", "out: действия XML"}}, kNoCode}},
      {"DoAdditionalAction", {{{K::Text, "action name", "имя действия"}}, kNoCode}},
      {"GetDataKKT", {{kId, {K::OutText, "out: registration table XML", "out: таблица регистрации XML"}}}},
      {"OperationFN",
       {{kId,
         {K::Number, "operation: 1 register, 2 change, 3 close archive",
          "операция: 1 регистрация, 2 изменение, 3 закрытие архива"},
         {K::Text, "registration table XML", "таблица регистрации XML"}},
        kCode, kFiscal}},
      {"OpenShift", {{kId, kOperation, kOutput}, kCode, kFiscal}},
      {"CloseShift", {{kId, kOperation, kOutput}, kCode, kFiscal}},
      {"ProcessCheck", {{kId, {K::Unread, "electronically (not read)", "электронно (не читается)"},
                         {K::Text, "receipt package XML", "пакет чека XML"}, kOutput},
                        kCode, kFiscal}},
      {"ProcessCorrectionCheck",
       {{kId, {K::Text, "receipt package XML", "пакет чека XML"}, kOutput}, kCode, kFiscal}},
      {"PrintTextDocument", {{kId, {K::Text, "text document package XML", "пакет текстового документа XML"}}}},
      {"CashInOutcome", {{kId, kOperation,
                          {K::Amount, "amount: 0 or more deposit, below 0 withdrawal",
                           "сумма: 0 и больше внесение, меньше 0 выемка"}}}},
      {"PrintXReport", {{kId, {K::Unread, "not read", "не читается"}}}},
      {"PrintCheckCopy", {{kId, {K::Text, "document number", "номер документа"}}, kNoCode}},
      {"GetCurrentStatus", {{kId, kOperation, kOutput}}},
      {"ReportCurrentStatusOfSettlements", {{kId, kOperation, kOutput}, kCode, kFiscal}},
      {"OpenCashDrawer", {{kId}}},
      {"GetLineLength", {{kId, {K::OutNumber, "out: line length", "out: ширина строки"}}}},
  };
  return table;
}
}  // namespace

const MethodGuide& guideFor(const std::string& englishName) {
  // An unknown name gets the defaults too: no parameters, setsCode true and printsFiscal false.
  static const MethodGuide none;
  auto it = guides().find(englishName);
  return it == guides().end() ? none : it->second;
}

// Unread belongs to neither group. A kind for which both functions return false is one the console
// fills in by itself.
bool isInput(ParamKind k) { return k == K::DeviceId || k == K::Text || k == K::Number || k == K::Amount; }
bool isOutput(ParamKind k) { return k == K::OutText || k == K::OutNumber; }

}  // namespace zc
