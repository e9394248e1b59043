// A log path that cannot be opened, from a fresh process.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "zlog/log.h"

using namespace testfiles;

namespace {

TEST(LogUnopenable, WritesNothingAndStaysOffForTheProcess) {
  const WideString root = freshProgramData();
  // The absent parent folder is what makes opening fail; the test later checks that set-up did not
  // create it.
  const WideString missing = join(join(root, "no such folder"), "AddInZelvar.log");
  const WideString later = join(root, "later.log");

  zlog::setUp(missing);
  EXPECT_FALSE(zlog::enabled());
  int built = 0;
  auto counted = [&built] { return ++built; };
  ZLOG_AS("Test::off", counted());
  // Goes past the macro and its check of the switch, so write itself has to cope with a log that
  // never opened.
  zlog::write("Test::direct", __LINE__, "written straight");
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(exists(join(root, "no such folder")));

  zlog::setUp(later);
  EXPECT_FALSE(zlog::enabled()) << "the first set-up stays for the process";
  EXPECT_FALSE(exists(later));
}

}  // namespace
