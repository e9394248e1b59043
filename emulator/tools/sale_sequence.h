#pragma once
// The sale sequence, driven through the exports alone: open, enter, open the
// shift, a sale of two positions paid in cash and by card, a cash
// withdrawal, close the shift, exit, close.
#include <string>
#include <vector>

#include "client.h"

namespace zemu_client {

struct SaleStep {
  std::string what;     // the export
  std::string request;  // the request text, "" for none
  Answer answer;        // the final answer
};

struct SaleRun {
  std::vector<SaleStep> steps;
  json receipt;       // data of the sale's close-document answer
  json shift_closed;  // data of the close-shift answer
  int close_result = -1;
  std::string tape;
};

// The configuration the run resets the register with: a standing clock, so
// that numbers, dates and signs repeat from run to run.
const char* sale_config();
SaleRun run_sale_sequence();

}  // namespace zemu_client
