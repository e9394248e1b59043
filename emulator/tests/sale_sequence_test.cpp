// The sale sequence through the exports alone: its fiscal numbers, counters,
// cash and tape.
#include <sstream>

#include "fixture.h"
#include "sale_sequence.h"

namespace emutest {
namespace {

// Runs the shared sale sequence twice and checks every step's answer, the fiscal numbers, the cash
// and the printed lines, then that both runs give the same sign and tape. The tape is searched by
// has_line, which wants a label at the start of a line and its value at the end with only spaces
// between.
bool has_line(const std::string& tape, const std::string& label, const std::string& value) {
  std::istringstream in(tape);
  // The label, spaces, the value flush right; or the label alone.
  for (std::string line; std::getline(in, line);) {
    // The length test demands at least one space and keeps the subtraction from wrapping. The last
    // test stops partial values: for 3, a line ending in 13 fails because its first non-space
    // comes before the expected start.
    if (value.empty() ? line == label
                      : line.rfind(label, 0) == 0 && line.size() > label.size() + value.size() &&
                            line.compare(line.size() - value.size(), value.size(), value) == 0 &&
                            line.find_first_not_of(' ', label.size()) == line.size() - value.size())
      return true;
  }
  return false;
}

TEST(SaleSequence, YieldsTheExpectedNumbersCountersCashAndTape) {
  zemu_client::SaleRun run = zemu_client::run_sale_sequence();
  ASSERT_EQ(run.steps.size(), 12u);
  for (const auto& step : run.steps) {
    EXPECT_EQ(step.answer.result, 0) << step.what;
    // Closing gives only a result and no answer to read.
    if (step.what != "zelvar3_close") {
      EXPECT_EQ(step.answer.response(), 0) << step.what << ": " << step.answer.text;
    }
    bool task = step.what.rfind("zelvar3_fremu_", 0) == 0 && step.what != "zelvar3_fremu_enter" &&
                step.what != "zelvar3_fremu_exit";
    if (task) {
      EXPECT_EQ(step.answer.polls, 1) << step.what << " polled once while running";
    }
  }
  EXPECT_EQ(run.close_result, 0);

  // Documents: 1 the registration, 2 the shift's opening, 3 the sale, 4 its closing.
  EXPECT_EQ(run.receipt["fd_number"], 3);
  EXPECT_EQ(run.receipt["fd_date"], kStart);
  EXPECT_EQ(run.receipt["shift_id"], 1);
  EXPECT_EQ(run.receipt["shift_cash"], 1998000);  // 250.00 cash less 50.20 change
  EXPECT_EQ(run.shift_closed["fd_number"], 4);
  EXPECT_EQ(run.shift_closed["fd_shift_state"], 0);
  // Amounts are in ten-thousandths: 2 x 89.90 + 420.00 = 599.80, or 5998000.
  EXPECT_EQ(run.shift_closed["sales"], json({{"check_count", 1}, {"check_total", 5998000}}));
  for (const char* other : {"buys", "sales_return", "buys_return", "sales_correction", "buys_correction"})
    EXPECT_EQ(run.shift_closed[other]["check_count"], 0) << other;
  // 199.80 in the drawer less 150.00 leaves 49.80.
  EXPECT_EQ(run.shift_closed["shift_cash"], 498000);  // after the 150.00 withdrawal

  // The VAT is contained in the price: 179.80 x 10 / 110 = 16.345, printed as 16.35. The change is
  // 250.00 + 400.00 - 599.80 = 50.20.
  const std::pair<const char*, const char*> lines[] = {
      {"1. Молоко 3,2% 1 л", ""}, {"   2 x 89.90", "=179.80"}, {"   НДС 10%", "=16.35"},
      {"   1 x 420.00", "=420.00"}, {"ИТОГ", "=599.80"}, {"НАЛИЧНЫМИ", "=250.00"},
      {"БЕЗНАЛИЧНЫМИ", "=400.00"}, {"СДАЧА", "=50.20"}, {"ФД", "3"},
      {"СУММА", "=150.00"}, {"ПРИХОД (1)", "=599.80"}, {"ВЫПЛАТ (1)", "=150.00"},
      {"НАЛИЧНЫХ В КАССЕ", "=49.80"}, {"ФД", "4"},
  };
  for (const auto& l : lines) EXPECT_TRUE(has_line(run.tape, l.first, l.second)) << l.first << " " << l.second;

  // The same run signs the same way.
  zemu_client::SaleRun again = zemu_client::run_sale_sequence();
  EXPECT_EQ(again.receipt["fd_sign"], run.receipt["fd_sign"]);
  EXPECT_EQ(again.tape, run.tape);
}

}  // namespace
}  // namespace emutest
