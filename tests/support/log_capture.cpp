/*
 * Reads the test program's single log file in slices. A capture stores just the file's size at
 * construction; each later read flushes the logger, opens the file afresh and parses from that
 * offset to the end, so captures that overlap in time see the same records.
 */
#include "support/log_capture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/utf.h"
#include "zlog/log.h"

namespace {

const std::filesystem::path& logPath() {
  // The static's initialiser runs once, on the first call: the old file goes before the logger is
  // set up on that path, so records of an earlier run are not read.
  static const std::filesystem::path path = [] {
    std::filesystem::path p = std::filesystem::current_path() / DEVICE_TEST_LOG;
    std::error_code ignored;
    std::filesystem::remove(p, ignored);
    zlog::setUp(platform::utf8ToUtf16(p.u8string()));
    return p;
  }();
  return path;
}

std::uintmax_t logSize() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(logPath(), error);
  // A file that does not exist yet counts as empty, so the capture starts at offset 0.
  return error ? 0 : size;
}

}  // namespace

// Records still in the log's buffer were written before the capture began.
LogCapture::LogCapture() {
  logPath();
  zlog::flush();
  start = logSize();
}

// Text form: "<date> <time> DEBUG [<thread>] [<context>@<line>] <message>".
std::vector<LogRecord> LogCapture::records() const {
  zlog::flush();
  std::ifstream in(logPath(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start));
  std::vector<LogRecord> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // For "... DEBUG [7] [ctx@12] hello" the marks give "ctx", 12 and "hello". A search starting
    // at npos finds nothing, so one missing mark makes the later ones npos too and the line is
    // skipped.
    const std::size_t open = line.find("] [");
    const std::size_t at = line.find('@', open);
    const std::size_t close = line.find("] ", at);
    if (open == std::string::npos || at == std::string::npos || close == std::string::npos)
      continue;
    out.push_back({line.substr(open + 3, at - open - 3), std::atoi(line.c_str() + at + 1), line.substr(close + 2)});
  }
  return out;
}

std::vector<std::string> LogCapture::messages(const std::string& context) const {
  std::vector<std::string> out;
  for (const LogRecord& r : records())
    if (r.context == context) out.push_back(r.message);
  return out;
}
