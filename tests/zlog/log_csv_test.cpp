// The CSV form as a new file, from a fresh process.
#include <gtest/gtest.h>

#include "log_lines.h"
#include "zlog/log.h"

using namespace testfiles;

namespace {

TEST(LogCsv, NewFileStartsWithTheHeader) {
  const WideString root = freshProgramData();
  const WideString path = join(root, "zelvar.csv");
  zlog::setUp(path);
  ASSERT_TRUE(zlog::enabled());
  const int line = __LINE__ + 1;
  ZLOG_AS("ZelvarIntf::open", "{\"ip\":\"10.0.0.5\"}; ", 0);
  ZLOG_AS("Test::cyrillic", "\xD0\x9A\xD0\x9A\xD0\xA2");
  // Records larger than what waits for a flush go out at once, in order and
  // in the same layout, with quotes and without.
  const std::string plain(200000, 'p');
  std::string quoted(100000, 'q');
  quoted[0] = quoted[50000] = '"';
  ZLOG_AS("Test::plain", plain);
  ZLOG_AS("Test::quoted", quoted);
  ZLOG_AS("Test::after", "small");

  const std::vector<std::string> got = logLines(path);
  ASSERT_EQ(got.size(), 6u) << readFile(path).substr(0, 2000);
  std::string doubled = quoted;
  doubled.insert(50000, 1, '"');
  doubled.insert(0, 1, '"');
  match(got[3], "####/##/##;##:##:##.###;DEBUG;%;;Test::plain@%;\"" + plain + "\"");
  match(got[4], "####/##/##;##:##:##.###;DEBUG;%;;Test::quoted@%;\"" + doubled + "\"");
  match(got[5], "####/##/##;##:##:##.###;DEBUG;%;;Test::after@%;\"small\"");
  EXPECT_EQ(got[0], "Date;Time;Severity;TID;This;Function;Message");
  match(got[1], "####/##/##;##:##:##.###;DEBUG;%;;ZelvarIntf::open@" + std::to_string(line) +
                    R"(;"{""ip"":""10.0.0.5""}; 0")");
  match(got[2], "####/##/##;##:##:##.###;DEBUG;%;;Test::cyrillic@%;\""
                "\xD0\x9A\xD0\x9A\xD0\xA2\"");
}

}  // namespace
