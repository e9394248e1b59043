// The log on spdlog: the default logger, debug and above, one file opened for
// appending and never rolled, records in plog's text or CSV shape.
#include "zlog/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/platform.h"
#include "zlog/log_format.h"

namespace zlog {
namespace {

struct LevelName {
  spdlog::level::level_enum level;
  const char* name;
};

// plog's names of the severities.
constexpr LevelName kLevelNames[] = {
    {spdlog::level::trace, "VERB"},  {spdlog::level::debug, "DEBUG"}, {spdlog::level::info, "INFO"},
    {spdlog::level::warn, "WARN"},   {spdlog::level::err, "ERROR"},   {spdlog::level::critical, "FATAL"},
};

const char* levelName(spdlog::level::level_enum level) {
  for (const LevelName& entry : kLevelNames)
    if (entry.level == level) return entry.name;
  return "NONE";
}

class RecordFormatter final : public spdlog::formatter {
 public:
  explicit RecordFormatter(LogForm form) : form_(form) {}

  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(msg.time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000);
    // The local time changes once a second; the sink's lock guards the cache.
    if (seconds != cachedSecond_) {
      cachedTime_ = spdlog::details::os::localtime(seconds);
      cachedSecond_ = seconds;
    }
    RecordFields record;
    record.localTime = cachedTime_;
    record.milliseconds = static_cast<int>(sinceEpoch % 1000);
    record.severity = levelName(msg.level);
    record.threadId = msg.thread_id;
    record.context = msg.source.funcname ? msg.source.funcname : "";
    record.line = msg.source.line;
    record.message = msg.payload.data();
    record.messageSize = msg.payload.size();
    text_.clear();
    appendRecord(form_, record, text_);
    dest.append(text_.data(), text_.data() + text_.size());
  }

  std::unique_ptr<spdlog::formatter> clone() const override {
    return std::make_unique<RecordFormatter>(form_);
  }

 private:
  LogForm form_;
  std::time_t cachedSecond_ = -1;
  std::tm cachedTime_{};
  std::string text_;
};

// Writes to a file it was handed open, through a buffer that flush() empties
// (log.h says when); a record larger than the buffer goes out at once.
class AppendFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit AppendFileSink(std::FILE* file) : file_(file) {}
  ~AppendFileSink() override { std::fclose(file_); }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t record;
    formatter_->format(msg, record);
    std::fwrite(record.data(), 1, record.size(), file_);
  }
  void flush_() override { std::fflush(file_); }

 private:
  std::FILE* file_;
};

std::mutex setUpLock;
bool setUpDone = false;
std::atomic<bool> writing{false};
std::string whyOff;  // under setUpLock

// Why a path cannot take the log; empty when it may be opened.
const char* refusal(platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::folder: return "the log path names a folder";
    case platform::FileKind::other: return "the log path names no regular file (a FIFO or a device)";
    default: return "";
  }
}

// Opens the file for appending (created when missing) and starts a new CSV
// file with its header. Only a regular file: a FIFO would block the host for
// good. Null when it cannot be opened, with the reason.
std::FILE* openLogFile(const platform::WideString& path, LogForm form, std::string& reason) {
  reason = refusal(platform::fileKind(path));
  if (!reason.empty()) return nullptr;
  std::FILE* file = platform::openRegularFile(path, "ab");
  if (!file) {
    reason = "the log file cannot be opened (system error " + std::to_string(platform::lastError()) + ")";
    return nullptr;
  }
  std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
  if (form == LogForm::csv && std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == 0) {
    std::fputs(kCsvHeader, file);
    std::fputs(platform::kLineEnd, file);
    std::fflush(file);
  }
  return file;
}

}  // namespace

void setUp(const platform::WideString& path) {
  try {
    std::lock_guard<std::mutex> guard(setUpLock);
    if (setUpDone) return;
    setUpDone = true;
    const LogForm form = formOfPath(path);
    std::FILE* file = openLogFile(path, form, whyOff);
    // A file that cannot be opened leaves the log off: nothing would be written.
    if (!file) return;
    std::shared_ptr<AppendFileSink> sink;
    try {
      sink = std::make_shared<AppendFileSink>(file);
    } catch (...) {
      std::fclose(file);
      throw;
    }
    sink->set_formatter(std::make_unique<RecordFormatter>(form));
    auto logger = std::make_shared<spdlog::logger>("AddInZelvar", std::move(sink));
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::off);
    logger->set_error_handler([](const std::string&) {});
    spdlog::set_default_logger(std::move(logger));
    writing.store(true, std::memory_order_release);
  } catch (...) {
  }
}

bool enabled() { return writing.load(std::memory_order_acquire); }

std::string offReason() {
  try {
    std::lock_guard<std::mutex> guard(setUpLock);
    return whyOff;
  } catch (...) {
    return std::string();
  }
}

void write(const char* context, int line, const std::string& message) {
  if (!enabled()) return;
  try {
    spdlog::default_logger_raw()->log(spdlog::source_loc{"", line, context}, spdlog::level::debug,
                                      spdlog::string_view_t(message.data(), message.size()));
  } catch (...) {
  }
}

void write(const char* scope, const char* function, int line, const std::string& message) {
  if (!enabled()) return;
  try {
    std::string context = scope;
    context += "::";
    context += function;
    write(context.c_str(), line, message);
  } catch (...) {
  }
}

void flush() {
  if (!enabled()) return;
  try {
    spdlog::default_logger_raw()->flush();
  } catch (...) {
  }
}

}  // namespace zlog
