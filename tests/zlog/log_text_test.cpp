// The text form as a file, from a fresh process.
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "log_lines.h"
#include "zlog/log.h"

using namespace testfiles;

namespace {

// Twenty-three characters, laid out as ageOf cuts them: the year at 0, the month at 5, the day at
// 8, the hour at 11, the minute at 14, the second at 17.
const std::string kStamp = "####-##-## ##:##:##.###";

// Seconds between a record's local time stamp and now.
double ageOf(const std::string& line) {
  // tm counts years from 1900 and months from 0, so "2024-03-05" becomes 124 and 2. The
  // milliseconds are dropped, which can make a record look up to a second older.
  std::tm t{};
  t.tm_year = std::stoi(line.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(line.substr(5, 2)) - 1;
  t.tm_mday = std::stoi(line.substr(8, 2));
  t.tm_hour = std::stoi(line.substr(11, 2));
  t.tm_min = std::stoi(line.substr(14, 2));
  t.tm_sec = std::stoi(line.substr(17, 2));
  // Minus one lets mktime work out whether summer time applies; 0 would put summer stamps an hour
  // off.
  t.tm_isdst = -1;
  return std::difftime(std::time(nullptr), std::mktime(&t));
}

TEST(LogText, AppendsEachRecordOnceToTheFirstPath) {
  const WideString root = freshProgramData();
  const WideString path = join(root, "\xD0\xB6\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.log");
  const WideString second = join(root, "second.log");
  writeFile(path, lines({"from an earlier process"}));

  int built = 0;
  // Counts evaluations of the macro's argument, so built stays 0 only if the macro checks the
  // switch before it touches its arguments.
  auto counted = [&built] { return ++built; };
  EXPECT_FALSE(zlog::enabled());
  ZLOG_AS("Test::off", counted());
  EXPECT_EQ(built, 0) << "no message is built while the log is off";

  zlog::setUp(path);
  ASSERT_TRUE(zlog::enabled());
  zlog::setUp(second);
  // Must stay directly above the call it measures, since the expected record carries that exact
  // line number.
  const int callLine = __LINE__ + 1;
  ZLOG_AS("AddInZelvar::CallAsFunc", "call ", "GetDescription", " as func");
  ZLOG_AS("Test::cyrillic", "\xD0\x9A\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0 ", 42, " {}");
  // Joined before the next record, which fixes this one's place as got[3].
  std::thread([] { ZLOG_AS("Test::thread", "from another thread"); }).join();
  EXPECT_EQ(built, 0);
  // One larger than what waits for a flush goes out at once, after those before it.
  const std::string large(200000, 'x');
  ZLOG_AS("Test::large", large);
  ZLOG_AS("Test::after", "small");

  const std::vector<std::string> got = logLines(path);
  // One line written beforehand plus five records; a fatal check, because the indexes up to got[5]
  // depend on it.
  ASSERT_EQ(got.size(), 6u) << readFile(path).substr(0, 2000);
  match(got[4], kStamp + " DEBUG [%] [Test::large@%] " + large);
  match(got[5], kStamp + " DEBUG [%] [Test::after@%] small");
  EXPECT_EQ(got[0], "from an earlier process") << "opened for appending";
  const auto call = match(got[1], kStamp + " DEBUG [%] [AddInZelvar::CallAsFunc@" +
                                      std::to_string(callLine) + "] call GetDescription as func");
  const auto cyrillic = match(got[2], kStamp + " DEBUG [%] [Test::cyrillic@%] "
                                               "\xD0\x9A\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0 42 {}");
  const auto thread = match(got[3], kStamp + " DEBUG [%] [Test::thread@%] from another thread");
  // Each % in a pattern gives back one piece: the thread, then the line. The call's pattern spells
  // its line out, so it has only the first.
  ASSERT_EQ(call.size(), 1u);
  ASSERT_EQ(cyrillic.size(), 2u);
  ASSERT_EQ(thread.size(), 2u);
  // Two minutes tolerate a slow run, yet a UTC stamp in a zone three hours away would be off by
  // 10800 seconds.
  EXPECT_LT(std::abs(ageOf(got[1])), 120.0) << "local time of the record";
  EXPECT_EQ(call[0], cyrillic[0]) << "same thread";
  EXPECT_NE(call[0], thread[0]) << "the writing thread's own identifier";
  EXPECT_FALSE(exists(second)) << "a second set-up changes nothing";
}

}  // namespace
