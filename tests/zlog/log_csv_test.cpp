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

  const std::vector<std::string> got = logLines(path);
  ASSERT_EQ(got.size(), 3u) << readFile(path);
  EXPECT_EQ(got[0], "Date;Time;Severity;TID;This;Function;Message");
  match(got[1], "####/##/##;##:##:##.###;DEBUG;%;;ZelvarIntf::open@" + std::to_string(line) +
                    R"(;"{""ip"":""10.0.0.5""}; 0")");
  match(got[2], "####/##/##;##:##:##.###;DEBUG;%;;Test::cyrillic@%;\""
                "\xD0\x9A\xD0\x9A\xD0\xA2\"");
}

}  // namespace
