// Settings for the drive's flags and for the first numbers of documents and
// shifts.
#include "fixture.h"

namespace emutest {
namespace {

class DriveSettings : public Register {};

TEST_F(DriveSettings, DriveFlagsShowInEveryStateAnswer) {
  struct Case {
    json config;
    int error, fail, overflow;
  } cases[] = {
      {json::object(), 0, 0, 0},
      {{{"fd_error", true}}, 1, 0, 0},
      {{{"fd_fail", true}}, 0, 1, 0},
      {{{"fd_overflow", true}, {"fd_error", false}}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config.dump());
    reset(c.config);
    for (const json& data : {fdstate(), run(zelvar3_fremu_open_shift, {{"user_name", "К"}}).data(),
                             run(zelvar3_fremu_report_state).data(),
                             run(zelvar3_fremu_close_shift, {{"user_name", "К"}}).data()}) {
      EXPECT_EQ(data["fd_error"], c.error);
      EXPECT_EQ(data["fd_fail"], c.fail);
      EXPECT_EQ(data["fd_overflow"], c.overflow);
    }
  }
}

TEST_F(DriveSettings, NumbersStartWhereConfigured) {
  reset({{"first_document_number", 70000}, {"first_shift_number", 65536}});
  EXPECT_EQ(fdstate()["fd_reg_document"], 70000) << "the registration is the first document";
  EXPECT_EQ(fdstate()["fd_last_doc"], 70000);
  const json opened = run(zelvar3_fremu_open_shift, {{"user_name", "К"}}).data();
  EXPECT_EQ(opened["shift_id"], 65536);
  EXPECT_EQ(opened["fd_number"], 70001);

  // Unregistered: the registration to come takes the first number.
  reset({{"fiscal", false}, {"first_document_number", 4294967295LL}});
  EXPECT_EQ(fdstate()["fd_last_doc"], 4294967294LL);
  const json registered = run(zelvar3_fremu_registration,
                              {{"regnum", "1"}, {"company_inn", "7700000001"}, {"taxcode", 1}})
                              .data();
  EXPECT_EQ(registered["fd_number"], 4294967295LL);
}

TEST_F(DriveSettings, TheDrivesFirstRegistrationAndRegistrationsSoFarAreConfigured) {
  constexpr long long kDay = 24 * 60 * 60;
  // A 36-month drive first registered three years less ten days before the clock.
  reset({{"registered_at", kStart - 3 * 365 * kDay + 10 * kDay}, {"registrations", 29}});
  json fd = fdstate();
  EXPECT_EQ(fd["fd_expired"], kStart + 10 * kDay);
  EXPECT_EQ(fd["fd_reg_left"], 1);
  EXPECT_EQ(fd["fd_reg_count"], 29);
  EXPECT_EQ(fd["fd_reg_date"], kStart) << "the latest registration stays at the clock's start";
  // The register's clock is in the drive's state.
  EXPECT_EQ(fd["fd_date"], kStart);
  zelvar3emu_advance_clock(90);
  EXPECT_EQ(fdstate()["fd_date"], kStart + 90);
  // The last registration the drive takes; then it refuses a change.
  reset({{"registrations", 30}});
  EXPECT_EQ(fdstate()["fd_reg_left"], 0);
  EXPECT_EQ(run(zelvar3_fremu_registration, {{"regnum", "1"}, {"company_inn", "7700000001"}, {"taxcode", 1},
                                             {"reg_reason", 4}})
                .extended(),
            113);
  // By default the drive was registered once, at the clock's start.
  reset(json::object());
  EXPECT_EQ(fdstate()["fd_expired"], kStart + 3 * 365 * kDay);
  EXPECT_EQ(fdstate()["fd_reg_left"], 29);
}

TEST_F(DriveSettings, OutOfRangeSettingsAreRefused) {
  for (const json& bad : {json{{"first_document_number", 0}}, json{{"first_shift_number", 4294967296LL}},
                          json{{"first_shift_number", "7"}}, json{{"fd_error", 1}}, json{{"registrations", 0}},
                          json{{"registrations", 31}}, json{{"registered_at", "2026-01-01"}},
                          json{{"registered_at", -5}}}) {
    EXPECT_EQ(zelvar3emu_reset(bad.dump().c_str()), -1) << bad.dump();
  }
}

}  // namespace
}  // namespace emutest
