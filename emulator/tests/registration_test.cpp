// Registration, change of registration data and closing of the archive.
#include "fixture.h"

namespace emutest {
namespace {

// Takes the register through its registered life: first registration, change of data, closing of
// the archive and registration on a new drive. Each test sends a request and then reads the state
// and the drive's counters back through separate exports. A request without reg_reason is a first
// registration; one with a reason is a change and needs a registered register.
class Registration : public Register {
 public:
  // A complete first registration. The changes overwrite or add single fields, so a refusal case
  // differs from an accepted request in one place.
  static json registration_request(json changes = json::object()) {
    json r = {{"user_name", "Кассир"}, {"regnum", "0000000002034567"}, {"company_inn", "7700000009"},
              {"company_name", "ООО \"Новая касса\""}, {"fd_number", "9999078900000099"},
              {"taxcode", 5}, {"agents", 0}, {"fd_mode", 33}, {"fd_ext_mode", 0}};
    r.update(changes);
    return r;
  }
  Answer register_with(const json& request) { return run(zelvar3_fremu_registration, request); }
};

TEST_F(Registration, RegisteringAnUnregisteredRegister) {
  reset({{"fiscal", false}});
  json fd = fdstate();
  EXPECT_EQ(fd["fd_phase"], 1);
  EXPECT_EQ(fd["fd_reg_count"], 0);
  Answer a = register_with(registration_request());
  ASSERT_EQ(a.response(), 0) << a.text;
  EXPECT_EQ(a.data()["fd_number"], 1);
  json state = call(zelvar3_get_state).data();
  EXPECT_EQ(state["dev_context"], 0x100);
  EXPECT_EQ(state["regnum"], "0000000002034567");
  EXPECT_EQ(state["fd_number"], "9999078900000099");
  EXPECT_EQ(state["taxcode"], 5);
  EXPECT_EQ(state["fd_mode"], 33);
  fd = fdstate();
  EXPECT_EQ(fd["fd_phase"], 3);
  EXPECT_EQ(fd["fd_reg_count"], 1);
  // The drive takes 30 registrations in all, and this was the first.
  EXPECT_EQ(fd["fd_reg_left"], 29);
  EXPECT_EQ(fd["fd_reg_document"], 1);
  EXPECT_EQ(fd["fd_reg_date"], kStart);
  open_shift();
}

TEST_F(Registration, RefusalsOfRegistration) {
  struct Case {
    const char* what;
    bool fiscal;
    json request;
    int extended;
  };
  // Extended 113 answers a request that does not fit the register's state, 106 a value that is
  // missing or out of range. The negative reason is tried on a registered register, where a change
  // is otherwise allowed, so only the value can be at fault.
  const Case cases[] = {
      {"registering a registered register", true, registration_request(), 113},
      {"changing an unregistered one", false, registration_request({{"reg_reason", 1}}), 113},
      {"no registration number", false, registration_request({{"regnum", ""}}), 106},
      {"no company INN", false, registration_request({{"company_inn", ""}}), 106},
      {"no taxation system", false, registration_request({{"taxcode", 0}}), 106},
      {"an unknown taxation system", false, registration_request({{"taxcode", 64}}), 106},
      {"a mode beyond a byte", false, registration_request({{"fd_mode", 256}}), 106},
      {"a negative reason", true, registration_request({{"reg_reason", -1}}), 106},
  };
  for (const Case& c : cases) {
    // The configured number and INN are blanked so that an empty field in the request has no
    // stored value behind it.
    reset({{"fiscal", c.fiscal}, {"regnum", ""}, {"company_inn", ""}});
    Answer a = register_with(c.request);
    EXPECT_EQ(a.response(), 3) << c.what << ": " << a.text;
    EXPECT_EQ(a.extended(), c.extended) << c.what << ": " << a.text;
  }
}

TEST_F(Registration, AChangeReplacesOnlyTheGivenData) {
  json before = call(zelvar3_get_state).data();
  Answer a = register_with({{"reg_reason", 4}, {"company_name", "ООО \"Переименованное\""}, {"taxcode", 1},
                            {"agents", 0}, {"fd_mode", 0}, {"fd_ext_mode", 0}});
  ASSERT_EQ(a.response(), 0) << a.text;
  json after = call(zelvar3_get_state).data();
  EXPECT_EQ(after["company_name"], "ООО \"Переименованное\"");
  // The request leaves regnum out, so the stored one must survive.
  EXPECT_EQ(after["regnum"], before["regnum"]);
  EXPECT_EQ(fdstate()["fd_reg_count"], 2);
  EXPECT_EQ(fdstate()["fd_reg_document"], 2);
}

TEST_F(Registration, AnOpenShiftBlocksRegistrationAndTheArchive) {
  open_shift();
  EXPECT_EQ(register_with({{"reg_reason", 1}}).extended(), 113);
  EXPECT_EQ(zemu_client::run_text(zelvar3_fremu_close_archive, handle, "null").extended(), 113);
}

TEST_F(Registration, ClosingTheArchiveEndsFiscalWorkUntilANewDrive) {
  Answer closed = zemu_client::run_text(zelvar3_fremu_close_archive, handle, "null");
  ASSERT_EQ(closed.response(), 0) << closed.text;
  // The registration was document 1, so closing the archive is number 2.
  EXPECT_EQ(closed.data()["fd_number"], 2);
  EXPECT_EQ(fdstate()["fd_phase"], 7);
  EXPECT_EQ(call(zelvar3_get_state).data()["dev_context"], 0);
  EXPECT_EQ(run(zelvar3_fremu_open_shift, json::object()).extended(), 113);
  EXPECT_EQ(run(zelvar3_fremu_close_archive, json::object()).extended(), 113);
  // Registering again means a new fiscal drive: its numbers start over.
  Answer again = register_with(registration_request());
  ASSERT_EQ(again.response(), 0) << again.text;
  EXPECT_EQ(again.data()["fd_number"], 1);
  EXPECT_EQ(fdstate()["fd_reg_count"], 1);
}

TEST_F(Registration, UnsentDocumentsKeepTheArchiveOpen) {
  reset({{"ofd_connected", false}});
  open_shift();
  // The shift is closed first so that it cannot be the cause of the refusal. What remains is its
  // opening and closing documents, unsent because ofd_connected is false.
  run(zelvar3_fremu_close_shift, json::object());
  EXPECT_EQ(run(zelvar3_fremu_close_archive, json::object()).extended(), 113);
}

}  // namespace
}  // namespace emutest
