// Six processes log to one file that rolls over many times while they write:
// every record of each is found once, whole, in the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "log_lines.h"
#include "support/test_files.h"
#include "zlog/log.h"
#include "zlog/log_file.h"

using namespace testfiles;

namespace {

constexpr int kWriters = 6;
constexpr int kRecords = 1500;
constexpr std::uint64_t kMaxBytes = 64 * 1024;
// Enough files that none is dropped: about 1.2 MB is written.
constexpr int kMaxFiles = 60;
const char* const kWriterVariable = "ZELVAR_LOG_WRITER";

WideString logPath() {
  WideString root;
  platform::getEnv(wide("ZELVAR_TEST_PROGRAMDATA"), root);
  return join(root, "AddInZelvar.log");
}

// One writer: its records, each handed to the file on its own, as the end of
// a host call does.
TEST(LogWriters, Writer) {
  WideString writer;
  if (!platform::getEnv(wide(kWriterVariable), writer)) GTEST_SKIP() << "run by LogWriters.SixOnOneLog";
  zlog::Settings settings;
  settings.path = logPath();
  settings.maxBytes = kMaxBytes;
  settings.maxFiles = kMaxFiles;
  zlog::setUp(settings);
  ASSERT_TRUE(zlog::enabled()) << zlog::offReason();
  const std::string padding(40, 'p');
  for (int i = 0; i < kRecords; ++i) {
    zlog::write("Writer::record", 1, "writer " + platform::utf16ToUtf8(writer) + " record " +
                                         std::to_string(i) + " " + padding);
    zlog::flush();
  }
}

TEST(LogWriters, SixOnOneLog) {
  WideString root;
  ASSERT_TRUE(platform::getEnv(wide("ZELVAR_TEST_PROGRAMDATA"), root));
  std::filesystem::remove_all(fsPath(root));
  std::filesystem::create_directories(fsPath(root));
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int w = 0; w < kWriters; ++w) {
    const std::string output = platform::utf16ToUtf8(join(root, "writer" + std::to_string(w) + ".out"));
    writers.push_back(std::make_unique<ChildProcess>("LogWriters.Writer", kWriterVariable,
                                                     std::to_string(w), output));
    ASSERT_TRUE(writers.back()->started());
  }
  for (auto& writer : writers) EXPECT_EQ(writer->wait(), 0);

  std::map<int, std::set<int>> seen;
  int files = 0, records = 0, twice = 0;
  // Not bounded here: while one process rolls the file over, the others go
  // on appending to it for a moment.
  std::uint64_t largest = 0;
  std::vector<WideString> paths;
  for (int n = kMaxFiles - 1; n >= 2; --n) paths.push_back(zlog::gzipPath(logPath(), n));
  paths.push_back(zlog::numberedPath(logPath(), 1));
  paths.push_back(logPath());
  for (const WideString& path : paths) {
    if (!exists(path)) continue;
    ++files;
    largest = std::max<std::uint64_t>(largest, std::filesystem::file_size(fsPath(path)));
    const std::string text = logText(path);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find(platform::kLineEnd, at)) != std::string::npos;
         at = end + std::string(platform::kLineEnd).size())
      lines.push_back(text.substr(at, end - at));
    for (const std::string& line : lines) {
      const std::vector<std::string> numbers = match(
          line, "####-##-## ##:##:##.### DEBUG [%] [Writer::record@1] writer % record % " +
                    std::string(40, 'p'));
      if (numbers.size() != 3) continue;
      ++records;
      if (!seen[std::stoi(numbers[1])].insert(std::stoi(numbers[2])).second) ++twice;
    }
  }
  EXPECT_FALSE(exists(zlog::gzipPath(logPath(), kMaxFiles))) << "no file past max_files";
  EXPECT_TRUE(exists(zlog::gzipPath(logPath(), 2))) << "the log rolled over while they wrote";
  EXPECT_GE(files, 3);
  EXPECT_EQ(records, kWriters * kRecords);
  EXPECT_EQ(twice, 0);
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(seen[w].size(), static_cast<std::size_t>(kRecords)) << w;
  std::printf("%d processes, %d records each: %d records found in %d files, the largest %llu bytes (limit %llu)\n",
              kWriters, kRecords, records, files, static_cast<unsigned long long>(largest),
              static_cast<unsigned long long>(kMaxBytes));
}

}  // namespace
