// The log file rolls over at its size: numbered older files, the newest
// records in the file itself, a CSV header in each file, and a file that
// cannot move keeps its records until it can. Also the configuration's keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/addin_config.h"
#include "log_lines.h"
#include "support/test_files.h"
#include "zlog/log_file.h"

using namespace testfiles;

namespace {

// A record of `size` bytes with its line end, its number first, the rest
// letters that compress no better than a log's text does.
std::string record(int number, std::size_t size) {
  std::string text = "record " + std::to_string(number) + " ";
  const std::size_t end = std::string(platform::kLineEnd).size();
  unsigned seed = static_cast<unsigned>(number) * 2654435761u;
  while (text.size() < size - end) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return text + platform::kLineEnd;
}

// The numbers of the records a file holds, in order (a .gz unpacked).
std::vector<int> recordsIn(const WideString& path) {
  std::vector<int> numbers;
  const std::string text = logText(path);
  for (std::size_t at = text.find("record "); at != std::string::npos; at = text.find("record ", at + 1))
    numbers.push_back(std::stoi(text.substr(at + 7)));
  return numbers;
}

std::uint64_t sizeOf(const WideString& path) {
  return exists(path) ? std::filesystem::file_size(fsPath(path)) : 0;
}

class LogRolling : public ::testing::Test {
 protected:
  void SetUp() override {
    root = freshProgramData();
    log = join(root, "AddInZelvar.log");
  }
  void TearDown() override { platform::setProgramDataFolderOverride(WideString()); }
  WideString root, log;
};

TEST(LogFileNames, NumberGoesBeforeTheExtension) {
  struct Case {
    const char* path;
    int number;
    const char* numbered;
  };
  const Case cases[] = {
      {"C:\\ProgramData\\Zelvar Engineering\\AddInZelvar\\AddInZelvar.log", 1,
       "C:\\ProgramData\\Zelvar Engineering\\AddInZelvar\\AddInZelvar.1.log"},
      {"/var/lib/AddInZelvar.log", 4, "/var/lib/AddInZelvar.4.log"},
      {"D:\\logs\\till.csv", 12, "D:\\logs\\till.12.csv"},
      {"/var/log.d/till", 2, "/var/log.d/till.2"},
      {"C:\\logs.old\\.log", 1, "C:\\logs.old\\.log.1"},
      {"AddInZelvar.log", 0, "AddInZelvar.log"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::utf16ToUtf8(zlog::numberedPath(wide(c.path), c.number)), c.numbered) << c.path;
}

// 1,000-byte limit, three files, 100-byte records: ten a file. The file
// rolled over before goes into AddInZelvar.2.log.gz; when that would pass the
// limit it starts again, the oldest records go. What is kept runs without a
// gap to the newest record, no file past the limit.
TEST_F(LogRolling, KeepsTheNewestRecordsInAtMostMaxFiles) {
  zlog::RollingFile file(log, zlog::LogForm::text, {1000, 3});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  for (int i = 1; i <= 95; ++i) file.write(record(i, 100));
  const WideString first = join(root, "AddInZelvar.1.log"), second = join(root, "AddInZelvar.2.log.gz");
  const WideString& current = log;
  EXPECT_FALSE(exists(join(root, "AddInZelvar.2.log")));
  EXPECT_FALSE(exists(join(root, "AddInZelvar.3.log.gz")));
  ASSERT_TRUE(exists(second));
  std::vector<int> kept = recordsIn(second);
  for (const WideString* path : {&first, &current}) {
    const std::vector<int> more = recordsIn(*path);
    kept.insert(kept.end(), more.begin(), more.end());
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_GT(kept.front(), 1) << "the oldest went";
  EXPECT_LT(kept.front(), 81) << "more than two files' worth is kept";
  std::vector<int> expected;
  for (int i = kept.front(); i <= 95; ++i) expected.push_back(i);
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(recordsIn(log).back(), 95);
  for (const WideString* path : {&second, &first, &current}) EXPECT_LE(sizeOf(*path), 1000u);
}

// Five files: the .gz ones move up a number and the one past four goes.
TEST_F(LogRolling, CompressedFilesMoveUpAndTheOldestGoes) {
  zlog::RollingFile file(log, zlog::LogForm::text, {1000, 5});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  for (int i = 1; i <= 400; ++i) file.write(record(i, 100));
  EXPECT_FALSE(exists(join(root, "AddInZelvar.5.log.gz")));
  std::vector<int> kept;
  for (const char* name : {"AddInZelvar.4.log.gz", "AddInZelvar.3.log.gz", "AddInZelvar.2.log.gz",
                           "AddInZelvar.1.log", "AddInZelvar.log"}) {
    const WideString path = join(root, name);
    ASSERT_TRUE(exists(path)) << name;
    EXPECT_LE(sizeOf(path), 1000u) << name;
    const std::vector<int> more = recordsIn(path);
    kept.insert(kept.end(), more.begin(), more.end());
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_GT(kept.front(), 1);
  std::vector<int> expected;
  for (int i = kept.front(); i <= 400; ++i) expected.push_back(i);
  EXPECT_EQ(kept, expected);
}

TEST_F(LogRolling, EveryCsvFileStartsWithItsHeader) {
  const WideString csv = join(root, "till.csv");
  zlog::RollingFile file(csv, zlog::LogForm::csv, {1000, 4});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  for (int i = 1; i <= 25; ++i) file.write(record(i, 100));
  const std::string header = std::string("Date;Time;Severity;TID;This;Function;Message") + platform::kLineEnd;
  for (int n : {0, 1}) {
    const std::string text = readFile(zlog::numberedPath(csv, n));
    EXPECT_EQ(text.rfind(header, 0), 0u) << n;
    EXPECT_EQ(text.find(header, 1), std::string::npos) << n;
  }
  // The .gz holds whole files, each with its header.
  const std::string older = logText(zlog::gzipPath(csv, 2));
  EXPECT_EQ(older.rfind(header, 0), 0u);
  for (std::size_t at = older.find(header); at != std::string::npos; at = older.find(header, at + 1))
    EXPECT_EQ(older.compare(at + header.size(), 7, "record "), 0) << at;
}

TEST_F(LogRolling, NoLimitGrowsOneFile) {
  zlog::RollingFile file(log, zlog::LogForm::text, {0, 5});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  for (int i = 1; i <= 200; ++i) file.write(record(i, 100));
  EXPECT_EQ(sizeOf(log), 20000u);
  EXPECT_FALSE(exists(join(root, "AddInZelvar.1.log")));
}

TEST_F(LogRolling, OneFileStartsAgainEmpty) {
  zlog::RollingFile file(log, zlog::LogForm::text, {1000, 1});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  for (int i = 1; i <= 15; ++i) file.write(record(i, 100));
  EXPECT_EQ(recordsIn(log), (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_FALSE(exists(join(root, "AddInZelvar.1.log")));
}

// A numbered name taken by a folder with a file in it cannot be renamed onto,
// as a file held by another process on Windows: the records go on into the
// file, and once the name is free the roll-over is tried again, a second on.
TEST_F(LogRolling, AFileThatCannotMoveKeepsItsRecordsUntilItCan) {
  const WideString blocked = join(root, "AddInZelvar.1.log");
  std::filesystem::create_directories(fsPath(blocked));
  writeFile(join(blocked, "inside"), "x");
  zlog::RollingFile file(log, zlog::LogForm::text, {1000, 2});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  for (int i = 1; i <= 30; ++i) file.write(record(i, 100));
  EXPECT_EQ(sizeOf(log), 3000u);
  EXPECT_EQ(recordsIn(log).size(), 30u);

  std::filesystem::remove_all(fsPath(blocked));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  file.write(record(31, 100));
  EXPECT_EQ(recordsIn(log), std::vector<int>{31});
  EXPECT_EQ(recordsIn(blocked).size(), 30u);
}

// A reader that holds the file (on Windows without sharing its deletion, so
// that it cannot be renamed meanwhile) loses no record either way.
TEST_F(LogRolling, AReaderHoldingTheFileLosesNoRecord) {
  zlog::RollingFile file(log, zlog::LogForm::text, {1000, 3});
  std::string reason;
  ASSERT_TRUE(file.open(reason)) << reason;
  file.write(record(1, 100));
  std::FILE* reader = platform::openFile(log, "rb");
  ASSERT_NE(reader, nullptr);
  for (int i = 2; i <= 20; ++i) file.write(record(i, 100));
  std::fclose(reader);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (int i = 21; i <= 25; ++i) file.write(record(i, 100));
  std::vector<int> all;
  for (const WideString& path : {zlog::gzipPath(log, 2), zlog::numberedPath(log, 1), log}) {
    const std::vector<int> more = recordsIn(path);
    all.insert(all.end(), more.begin(), more.end());
  }
  std::vector<int> expected;
  for (int i = 1; i <= 25; ++i) expected.push_back(i);
  EXPECT_EQ(all, expected);
  EXPECT_LE(sizeOf(log), 1000u);
}

// The configuration's limits; the file the add-in writes itself names neither.
TEST_F(LogRolling, ConfigurationLimits) {
  const WideString component = join(join(root, "Zelvar Engineering"), "AddInZelvar");
  std::filesystem::create_directories(fsPath(component));
  struct Case {
    const char* lines;
    std::uint64_t bytes;
    int files;
  };
  const Case cases[] = {
      {"", 10u << 20, 5},
      {"max_size_mb = 1\nmax_files = 3\n", 1u << 20, 3},
      {"MAX_SIZE_MB = 0\nMax_Files = 1\n", 0, 1},
      {"max_size_mb =  25 \nmax_files = 12\n", 25u << 20, 12},
      {"max_size_mb = -1\nmax_files = 0\n", 10u << 20, 5},
      {"max_size_mb = 1.5\nmax_files = two\n", 10u << 20, 5},
      {"max_size_mb =\nmax_files = 99999999999999999999\n", 10u << 20, 5},
  };
  for (const Case& c : cases) {
    writeFile(join(component, "config"), std::string("[logs]\npath = x.log\nenabled = true\n") + c.lines);
    config::AddInConfig config;
    EXPECT_EQ(config.logMaxBytes(), c.bytes) << c.lines;
    EXPECT_EQ(config.logMaxFiles(), c.files) << c.lines;
  }
}

}  // namespace
