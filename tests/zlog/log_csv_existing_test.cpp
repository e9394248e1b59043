// A CSV log that a previous process started, from a fresh process.
#include <gtest/gtest.h>

#include "log_lines.h"
#include "zlog/log.h"

using namespace testfiles;

namespace {

TEST(LogCsv, ExistingFileGetsNoSecondHeader) {
  const WideString root = freshProgramData();
  const WideString path = join(root, "zelvar.csv");
  const std::string earlier =
      lines({"Date;Time;Severity;TID;This;Function;Message",
             "2026/01/01;00:00:00.000;DEBUG;1;;AddInZelvar::AddInZelvar@1;\"log started\""});
  // Written before setUp, so the log opens a file that already holds a header and one record.
  writeFile(path, earlier);
  zlog::setUp(path);
  ZLOG_AS("AddInZelvar::AddInZelvar", "log started");

  const std::vector<std::string> got = logLines(path);
  // Header, earlier record and new record make three; a second header would make four.
  ASSERT_EQ(got.size(), 3u) << readFile(path);
  // The old bytes must survive unchanged as a prefix: appended to, not rewritten.
  EXPECT_EQ(readFile(path).substr(0, earlier.size()), earlier);
  match(got[2], "####/##/##;##:##:##.###;DEBUG;%;;AddInZelvar::AddInZelvar@%;\"log started\"");
}

}  // namespace
