// Prints the sale sequence: every call with its request and final answer,
// the figures that matter, then the tape the register printed.
#include <cstdio>

#include "sale_sequence.h"

// Nothing is printed until the whole sequence has run, so the steps, figures and tape all come
// from the one finished SaleRun.
int main() {
  using zemu_client::json;
  zemu_client::SaleRun run = zemu_client::run_sale_sequence();
  std::printf("configuration: %s\n\n", zemu_client::sale_config());
  for (const auto& step : run.steps) {
    std::printf("%s", step.what.c_str());
    if (!step.request.empty()) std::printf(" %s", step.request.c_str());
    std::printf("\n  -> result %d", step.answer.result);
    // Printed only when the task was reported as running at least once; plain exports leave polls
    // at 0.
    if (step.answer.polls) std::printf(", %d poll(s) still running", step.answer.polls);
    if (!step.answer.text.empty()) std::printf(", %s", step.answer.text.c_str());
    std::printf("\n");
  }
  const json& r = run.receipt;
  const json& z = run.shift_closed;
  // A field missing from the answer prints as null, because json() is the default value. Each
  // dump() makes a temporary string that lives until printf returns, so its c_str() is valid here.
  std::printf("\nsale: fiscal document %s, fiscal sign %s, date %s, shift %s\n", r.value("fd_number", json()).dump().c_str(),
              r.value("fd_sign", json()).dump().c_str(), r.value("fd_date", json()).dump().c_str(),
              r.value("shift_id", json()).dump().c_str());
  std::printf("shift closed: fiscal document %s, sales %s, cash in drawer %s (ten-thousandths)\n",
              z.value("fd_number", json()).dump().c_str(), z.value("sales", json()).dump().c_str(),
              z.value("shift_cash", json()).dump().c_str());
  std::printf("\n--- tape ---\n%s--- end of tape ---\n", run.tape.c_str());
  return 0;
}
