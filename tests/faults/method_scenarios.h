#pragma once
// Every device method of the component, as a row: its arguments and the
// register it needs, and which of its calls open a document and do the work.
#include <string>
#include <vector>

#include "addin/method_table.h"
#include "register_fixture.h"

struct Scenario {
  const char* name;
  addin::MethodId method;
  std::vector<Arg> args;
  bool fiscal;            // the register is registered
  bool shiftOpen;
  bool deviceOpen;        // Open first
  const char* document;   // the task that opens a document to cancel, or null
  const char* work;       // the call that changes the register, or null: none does
  std::vector<std::string> cleanUp;  // calls a handler may make after a failure
  std::vector<std::string> ignored = {};  // calls whose outcome (a task's polls included) changes no answer
};

// A receipt with a text line, a position with agent data and a barcode.
extern const char* const kReceipt;
extern const char* const kCorrection;
extern const char* const kTextDocument;
extern const char* const kOperation;
extern const char* const kRegistration;

// One row per device method (OperationFN once per operation type).
const std::vector<Scenario>& scenarios();
