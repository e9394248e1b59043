// The shift: closed, open, and 24 hours after opening too long; which work
// each state refuses and with which answer.
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

// Drives the register through tables of steps, so each test reads as a sequence of calls with the
// answer expected from each. A step's action takes the fixture, which lets a row name either a
// member such as &Shifts::open or a lambda with an argument. The steps of one table share one
// register and one connection, so each starts from the state the earlier ones left, and reordering
// rows changes the expected codes.
struct Step {
  const char* what;
  std::function<Answer(class Shifts&)> action;
  int response;
  int extended;
};

class Shifts : public Register {
 public:
  Answer open() { return run(zelvar3_fremu_open_shift, {{"user_name", "A"}}); }
  Answer close() { return run(zelvar3_fremu_close_shift, {{"user_name", "A"}}); }
  Answer x_report() { return run(zelvar3_fremu_report_x); }
  Answer state_report() { return run(zelvar3_fremu_report_state); }
  Answer sale_header() { return run(zelvar3_fremu_open_doc, {{"user_name", "A"}, {"doc_kind", 0}, {"taxcode", 1}}); }
  Answer cancel() { return run(zelvar3_fremu_cancel_doc); }
  Answer item() { return add_item(10000); }
  Answer pay() { return close_doc(10000); }
  // Makes no device call: the clock moves and a made-up 0/0 answer, with result left at its
  // default 0, lets a wait stand in a step table and pass the checks in play.
  Answer later(long long seconds) {
    zelvar3emu_advance_clock(seconds);
    Answer a;
    a.body = {{"response", 0}, {"extended", 0}};
    return a;
  }

  // Uses EXPECT, so a failed step is reported by its name and the later ones still run, on
  // whatever state it left behind.
  void play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      Answer a = s.action(*this);
      EXPECT_EQ(a.result, 0) << s.what;
      EXPECT_EQ(a.response(), s.response) << s.what << ": " << a.text;
      EXPECT_EQ(a.extended(), s.extended) << s.what << ": " << a.text;
    }
  }
};

TEST_F(Shifts, OpenAndCloseAreRefusedTwice) {
  play({
      {"X report of a closed shift", &Shifts::x_report, 0, 0},
      {"receipt in a closed shift", &Shifts::sale_header, 3, 114},
      {"close a closed shift", &Shifts::close, 3, 114},
      {"open", &Shifts::open, 0, 0},
      {"open again", &Shifts::open, 3, 107},
      {"X report", &Shifts::x_report, 0, 0},
      {"close", &Shifts::close, 0, 0},
      {"close again", &Shifts::close, 3, 114},
      {"settlement report of a closed shift", &Shifts::state_report, 0, 0},
  });
}

// With a receipt open, work on the shift and reports gets 113; cancelling frees them, and a second
// cancel gets 101.
TEST_F(Shifts, ADocumentBlocksTheShiftAndTheReports) {
  play({
      {"open", &Shifts::open, 0, 0},
      {"receipt", &Shifts::sale_header, 0, 0},
      {"second receipt", &Shifts::sale_header, 3, 113},
      {"close the shift", &Shifts::close, 3, 113},
      {"X report", &Shifts::x_report, 3, 113},
      {"settlement report", &Shifts::state_report, 3, 113},
      {"cancel", &Shifts::cancel, 0, 0},
      {"cancel again: none open", &Shifts::cancel, 3, 101},
      {"close the shift", &Shifts::close, 0, 0},
  });
}

// The limit is exact: 86399 seconds after opening a receipt still opens, at 86400 its position and
// payment get 108. The cancel has to come before the close, because an open document would block
// closing the shift.
TEST_F(Shifts, AfterTwentyFourHoursOnlyClosingWorks) {
  play({
      {"open", &Shifts::open, 0, 0},
      {"23:59:59 later", [](Shifts& s) { return s.later(86399); }, 0, 0},
      {"receipt still opens", &Shifts::sale_header, 0, 0},
      {"one second later", [](Shifts& s) { return s.later(1); }, 0, 0},
      {"position", &Shifts::item, 3, 108},
      {"payment", &Shifts::pay, 3, 108},
      {"cancel", &Shifts::cancel, 0, 0},
      {"new receipt", &Shifts::sale_header, 3, 108},
      {"open a new shift", &Shifts::open, 3, 108},
      {"X report", &Shifts::x_report, 0, 0},
      {"close", &Shifts::close, 0, 0},
      {"open a new shift", &Shifts::open, 0, 0},
  });
}

TEST_F(Shifts, StateAndNumbersFollowTheShift) {
  EXPECT_EQ(fdstate()["fd_shift_state"], 0);
  open_shift();
  EXPECT_EQ(fdstate()["fd_shift_state"], 1);
  EXPECT_EQ(fdstate()["shift_id"], 1);
  zelvar3emu_advance_clock(86400);
  EXPECT_EQ(fdstate()["fd_shift_state"], 2);
  Answer closed = run(zelvar3_fremu_close_shift, {{"user_name", "A"}});
  EXPECT_EQ(closed.data()["fd_shift_state"], 0);
  // Documents are numbered across shifts: registration 1, opening 2, closing 3, so the next
  // opening below is 4.
  EXPECT_EQ(closed.data()["fd_number"], 3);  // registration, opening, closing
  open_shift();
  json fd = fdstate();
  EXPECT_EQ(fd["shift_id"], 2);
  EXPECT_EQ(fd["fd_last_doc"], 4);
  EXPECT_EQ(fd["fd_last_date"], kStart + 86400);
  EXPECT_EQ(call(zelvar3_get_state).data()["dev_context"], 0x300);
}

TEST_F(Shifts, AnUnregisteredRegisterOpensNoShift) {
  // This second reset also replaces the handle SetUp opened, so the steps run on the new
  // connection.
  reset({{"fiscal", false}});
  play({
      {"open", &Shifts::open, 3, 113},
      {"settlement report", &Shifts::state_report, 3, 113},
  });
  EXPECT_EQ(call(zelvar3_get_state).data()["dev_context"], 0);
}

TEST_F(Shifts, TheDrawerKeepsItsCashAcrossShifts) {
  open_shift();
  // Kind 2 takes no position, so the amount 0 goes unused and only the cash counts, in
  // ten-thousandths.
  ASSERT_EQ(document(2, 0, 1000000).response(), 0);  // deposit 100.00
  ASSERT_EQ(run(zelvar3_fremu_close_shift, {{"user_name", "A"}}).data()["shift_cash"], 1000000);
  open_shift();
  EXPECT_EQ(run(zelvar3_fremu_report_x).data()["shift_cash"], 1000000);
  EXPECT_EQ(run(zelvar3_fremu_report_x).data()["sales"]["check_count"], 0);
}

}  // namespace
}  // namespace emutest
