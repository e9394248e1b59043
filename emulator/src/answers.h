#pragma once
// What the device answers: the envelope of status numbers and data, and the
// blocks of state that its task answers carry.
#include <string>

#include <nlohmann/json.hpp>

#include "fiscal_documents.h"
#include "register_state.h"

namespace zemu {

// Device statuses and the details of status 3.
enum Status { kDone = 0, kProtocol = 1, kRefusedRequest = 2, kFailed = 3 };
enum Extended {
  kAlreadyInMode = 101,
  kRunning = 103,
  kBadParameters = 106,
  kShiftAlreadyOpen = 107,
  kShiftTooLong = 108,
  kPaymentError = 109,
  kNotEnoughMoney = 112,
  kNotAllowed = 113,
  kShiftAlreadyClosed = 114,
};

struct Outcome {
  int response = kDone;
  int extended = 0;
  nlohmann::json data;  // null: no data member
  std::string note;     // why it was refused; goes to the journal only
};

Outcome done(nlohmann::json data = nullptr);
Outcome failed(int extended, std::string note);
Outcome refused_request(std::string note);

std::string envelope(const Outcome& o);

// Shift, cash, backlog and counters, as every shift and document answer has.
nlohmann::json status_data(const Register& r);
// The same with the number, sign and date of a fiscal document.
nlohmann::json fiscal_data(const Register& r, const Issued& issued);

}  // namespace zemu
