// The log: the default logger, debug and above, records in plog's text or CSV
// shape, kept until the next flush and then written in one piece to a file
// that rolls over at its size (zlog/log_file.h).
#include "zlog/log.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/local_time.h"
#include "platform/platform.h"
#include "zlog/escape.h"
#include "zlog/log_file.h"
#include "zlog/log_format.h"
#include "zlog/personal_data.h"

namespace zlog {
namespace {

// Records waiting for the next flush beyond this size go out at once.
constexpr std::size_t kPendingLimit = 1 << 16;

// plog's names of the severities.
const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::warn: return "WARN";
    case Severity::error: return "ERROR";
    default: return "DEBUG";
  }
}

struct Pending {
  Severity severity;
  bool cause;  // the answer that failed the thread's host call
  std::chrono::system_clock::time_point time;
  std::size_t threadId;
  std::string context;
  int line;
  std::string message;
};

class Logger {
 public:
  Logger(const Settings& settings, LogForm form)
      : form_(form),
        mask_(settings.maskPersonalData),
        file_(settings.path, form, {settings.maxBytes, settings.maxFiles}) {}

  bool open(std::string& reason) { return file_.open(reason); }

  void add(const char* context, int line, const std::string& message) {
    std::string written;
    const std::string& text = asWritten(message, written);
    std::lock_guard<std::mutex> guard(lock_);
    // One that would go out at once anyway is not copied: a large document
    // is written from where it lies.
    if (text.size() > kPendingLimit) {
      writePending();
      writeNow(context, line, text);
      return;
    }
    addHeld(Severity::debug, context, line, text);
    if (pendingBytes_ > kPendingLimit) writePending();
  }

  void endCall(const char* context, int line, Severity severity, const std::string& message) {
    std::string written;
    const std::string& text = asWritten(message, written);
    std::lock_guard<std::mutex> guard(lock_);
    const std::size_t thread = platform::currentThreadId();
    const auto cause = causes_.find(thread);
    bool causeHeld = false;
    for (Pending& record : pending_) {
      if (record.threadId != thread) continue;
      if (record.context == context) record.severity = severity;
      if (record.cause && severity != Severity::debug) {
        record.severity = severity;
        causeHeld = true;
      }
      record.cause = false;
    }
    // The failing answer went to the file before a later device call of the
    // call: it is named again, graded, before the end.
    if (cause != causes_.end() && !causeHeld && severity != Severity::debug)
      addHeld(severity, context, line, "failed on the answer: " + cause->second);
    if (cause != causes_.end()) causes_.erase(cause);
    addHeld(severity, context, line, text);
    writePending();
  }

  // This thread's last record under the context, still held, is the answer
  // that failed its host call; the first one only.
  void markCause(const char* context) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::size_t thread = platform::currentThreadId();
    if (causes_.count(thread)) return;
    for (auto record = pending_.rbegin(); record != pending_.rend(); ++record) {
      if (record->threadId != thread || record->context != context) continue;
      record->cause = true;
      causes_[thread] = record->message;
      return;
    }
  }

  void flush() {
    std::lock_guard<std::mutex> guard(lock_);
    writePending();
  }

  bool masking() const { return mask_; }

  // False once a roll-over left no file to write to.
  bool writing(std::string& reason) const {
    std::lock_guard<std::mutex> guard(lock_);
    reason = file_.reason();
    return file_.isOpen();
  }

 private:
  // The message as the file gets it: buyers' data masked, then made one line,
  // so that no text from outside can start a record of its own. `room` holds
  // it when it changed.
  const std::string& asWritten(const std::string& message, std::string& room) const {
    const bool mask = mask_ && mayHoldPersonalData(message);
    if (mask) room = maskPersonalData(message);
    const std::string& masked = mask ? room : message;
    if (!needsEscaping(masked.data(), masked.size())) return masked;
    room = escaped(masked);
    return room;
  }

  void addHeld(Severity severity, const char* context, int line, const std::string& message) {
    pending_.push_back({severity, false, std::chrono::system_clock::now(), platform::currentThreadId(),
                        context, line, message});
    pendingBytes_ += message.size() + 64;
  }

  void writePending() {
    if (pending_.empty()) return;
    text_.clear();
    for (const Pending& record : pending_) append(record);
    pending_.clear();
    pendingBytes_ = 0;
    file_.write(text_);
  }

  // A record straight to the file, DEBUG as every one handed on before the
  // call's end.
  void writeNow(const char* context, int line, const std::string& message) {
    RecordFields record = fields(Severity::debug, std::chrono::system_clock::now(),
                                 platform::currentThreadId(), context, line, message);
    std::string head, tail;
    if (recordAround(form_, record, head, tail)) {
      const platform::AppendFile::Piece pieces[] = {
          {head.data(), head.size()}, {message.data(), message.size()}, {tail.data(), tail.size()}};
      file_.write(pieces, 3);
      return;
    }
    std::string whole;
    appendRecord(form_, record, whole);
    file_.write(whole);
  }

  void append(const Pending& p) {
    appendRecord(form_, fields(p.severity, p.time, p.threadId, p.context.c_str(), p.line, p.message), text_);
  }

  RecordFields fields(Severity severity, std::chrono::system_clock::time_point time, std::size_t threadId,
                      const char* context, int line, const std::string& message) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000);
    // The local time changes once a second.
    if (seconds != cachedSecond_) {
      // A time the system cannot convert is written as all zeros.
      if (!platform::toLocalTime(seconds, cachedTime_)) cachedTime_ = std::tm{};
      cachedSecond_ = seconds;
    }
    RecordFields record;
    record.localTime = cachedTime_;
    record.milliseconds = static_cast<int>(sinceEpoch % 1000);
    record.severity = severityName(severity);
    record.threadId = threadId;
    record.context = context;
    record.line = line;
    record.message = message.data();
    record.messageSize = message.size();
    return record;
  }

  mutable std::mutex lock_;
  LogForm form_;
  bool mask_;
  RollingFile file_;
  std::vector<Pending> pending_;
  // Each thread's failing answer of its running host call, as written.
  std::map<std::size_t, std::string> causes_;
  std::size_t pendingBytes_ = 0;
  std::string text_;
  std::time_t cachedSecond_ = -1;
  std::tm cachedTime_{};
};

std::mutex setUpLock;
bool setUpDone = false;
std::atomic<bool> writing{false};
std::string whyOff;  // under setUpLock
// Made once and kept to the process's end: a record may come from any thread
// until then.
Logger* logger = nullptr;

// What a thread logged outside any call reaches the file when the process ends.
struct FlushAtExit {
  ~FlushAtExit() {
    try {
      if (logger) logger->flush();
    } catch (...) {
    }
  }
} flushAtExit;

// The log is off for good once its file is gone; the reason is kept.
void checkStillWriting() {
  std::string reason;
  if (logger->writing(reason)) return;
  writing.store(false, std::memory_order_release);
  std::lock_guard<std::mutex> guard(setUpLock);
  whyOff = reason;
}

}  // namespace

void setUp(const platform::WideString& path) {
  Settings settings;
  settings.path = path;
  setUp(settings);
}

void setUp(const Settings& settings) {
  try {
    std::lock_guard<std::mutex> guard(setUpLock);
    if (setUpDone) return;
    setUpDone = true;
    auto made = std::make_unique<Logger>(settings, formOfPath(settings.path));
    // A file that cannot be opened leaves the log off: nothing would be written.
    if (!made->open(whyOff)) return;
    logger = made.release();
    writing.store(true, std::memory_order_release);
  } catch (...) {
  }
}

void keepOff(const std::string& reason) {
  try {
    std::lock_guard<std::mutex> guard(setUpLock);
    if (setUpDone) return;
    setUpDone = true;
    whyOff = reason;
  } catch (...) {
  }
}

bool enabled() { return writing.load(std::memory_order_acquire); }

bool masksPersonalData() { return enabled() && logger->masking(); }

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
    logger->add(context, line, message);
  } catch (...) {
  }
}

void write(const Where& where, const std::string& message) { write(where.context, where.line, message); }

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

void endCall(const char* context, int line, Severity severity, const std::string& message) {
  if (!enabled()) return;
  try {
    logger->endCall(context, line, severity, message);
    checkStillWriting();
  } catch (...) {
  }
}

void markCause(const char* context) {
  if (!enabled()) return;
  try {
    logger->markCause(context);
  } catch (...) {
  }
}

void flush() {
  if (!enabled()) return;
  try {
    logger->flush();
    checkStillWriting();
  } catch (...) {
  }
}

}  // namespace zlog
