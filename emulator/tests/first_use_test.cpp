// Without a reset, the first call applies the file that
// ZELVAR3_EMULATOR_CONFIG names (set by the test's environment).
#include "fixture.h"

namespace emutest {
namespace {

TEST(FirstUse, TheConfigurationFileApplies) {
  int handle = zemu_client::open_entered();
  ASSERT_GT(handle, 0);
  Answer info = zemu_client::call(zelvar3_get_info, handle);
  EXPECT_EQ(info.data()["serial"], "FIRST-USE-7");
  EXPECT_EQ(info.data()["line_length"], 32);
  EXPECT_EQ(zemu_client::run(zelvar3_fremu_open_shift, handle, json::object()).polls, 2);
  // A reset then sets the defaults again.
  ASSERT_EQ(zelvar3emu_reset(nullptr), 0);
  handle = zemu_client::open_entered();
  EXPECT_EQ(zemu_client::call(zelvar3_get_info, handle).data()["serial"], "0000000001");
}

}  // namespace
}  // namespace emutest
