#pragma once
// What a person needs to know about each method's parameters beyond what the
// add-in reports (names and counts): what each one is, and whether the console
// asks for it, fills it in, or reads it back afterwards.
#include <string>
#include <vector>

namespace zc {

enum class ParamKind {
  DeviceId,   // text: the identifier Open gave; may be left out (the open device)
  Text,       // text, or @file
  Number,     // whole number, sent as a 32-bit integer
  Amount,     // amount, sent as a 64-bit real
  Unread,     // the add-in does not read it: the console sends false
  OutText,    // written by the add-in: a text
  OutNumber,  // written by the add-in: a whole number into a 32-bit integer
};

struct ParamGuide {
  ParamKind kind;
  const char* about;    // English
  const char* aboutRu;  // Russian
};

struct MethodGuide {
  std::vector<ParamGuide> params;
  bool setsCode = true;      // the call leaves a result code of its own for GetLastError
  bool printsFiscal = false; // a successful call prints a fiscal document
};

// The guide of the method with this English name; no parameters when the
// console has none for it (then every parameter is a text).
const MethodGuide& guideFor(const std::string& englishName);

bool isInput(ParamKind k);
bool isOutput(ParamKind k);

}  // namespace zc
