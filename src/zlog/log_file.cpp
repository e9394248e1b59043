#include "zlog/log_file.h"

#include <utility>

#include "platform/own_files.h"
#include "zlog/gzip_member.h"

namespace zlog {
namespace {

constexpr std::chrono::seconds kRetryAfter{1};
constexpr int kLockTries = 20;
constexpr int kMovedTries = 16;

// The log's words for a refusal: "the log path ..." where it is the path's.
std::string refusal(platform::OwnFile opened) {
  switch (opened) {
    case platform::OwnFile::ok: return std::string();
    case platform::OwnFile::link: return "the log path is a link, which is not followed";
    case platform::OwnFile::notRegular: return "the log path names no regular file (a FIFO or a device)";
    case platform::OwnFile::failed:
      return "the log file cannot be opened (system error " + std::to_string(platform::lastError()) + ")";
    default: return "the log file is not written: " + platform::ownFileText(opened);
  }
}

}  // namespace

platform::WideString numberedPath(const platform::WideString& path, int number) {
  if (number <= 0) return path;
  const platform::WideString separators = {'\\', '/'};
  const std::size_t nameStart = [&] {
    const std::size_t cut = path.find_last_of(separators);
    return cut == platform::WideString::npos ? 0 : cut + 1;
  }();
  std::size_t dot = path.rfind('.');
  // A dot that starts the name (".log") or lies in a folder's name is no extension.
  if (dot == platform::WideString::npos || dot <= nameStart) dot = path.size();
  platform::WideString digits;
  for (const char c : std::to_string(number)) digits += static_cast<platform::WideChar>(c);
  return path.substr(0, dot) + platform::WideChar('.') + digits + path.substr(dot);
}

RollingFile::RollingFile(platform::WideString path, LogForm form, FileLimits limits)
    : path_(std::move(path)), form_(form), limits_(limits) {
  if (limits_.maxFiles < 1) limits_.maxFiles = 1;
}

bool RollingFile::open(std::string& reason) {
  const platform::FileKind kind = platform::fileKind(path_);
  if (kind == platform::FileKind::folder || kind == platform::FileKind::other) {
    reason = kind == platform::FileKind::folder
                 ? "the log path names a folder"
                 : refusal(platform::OwnFile::notRegular);
    return false;
  }
  reason = refusal(file_.open(path_));
  if (!reason.empty()) return false;
  if (form_ == LogForm::csv) {
    // Under the lock: of two processes starting one new file, one writes the header.
    const bool locked = file_.lock(true);
    if (file_.size() == 0) {
      const std::string header = std::string(kCsvHeader) + platform::kLineEnd;
      file_.write(header.data(), header.size());
    }
    if (locked) file_.unlock();
  }
  return true;
}

bool RollingFile::reopen() {
  file_.close();
  if (open(reason_)) return true;
  file_.close();
  return false;
}

void RollingFile::write(const std::string& records) {
  const platform::AppendFile::Piece whole{records.data(), records.size()};
  write(&whole, 1);
}

void RollingFile::write(const platform::AppendFile::Piece* pieces, std::size_t count) {
  std::uint64_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes += pieces[i].size;
  if (!file_.isOpen() || bytes == 0) return;
  if (limits_.maxBytes > 0) {
    const std::int64_t size = file_.size();
    if (size > 0 && static_cast<std::uint64_t>(size) + bytes > limits_.maxBytes) rollOver();
    if (!file_.isOpen()) return;
  }
  // A roll-over by another process while this one waited renamed the file:
  // the records go to the new one, never into a file about to be compressed.
  // Under load a few roll-overs may pass while it waits: each is followed.
  for (int tries = 0; tries < kMovedTries; ++tries) {
    bool moved = false;
    if (file_.appendAt(path_, pieces, count, moved) || !moved || !reopen()) return;
  }
}

void RollingFile::rollOver() {
  // Another process rolled it over already: ours is a numbered file now.
  if (!file_.samePath(path_)) {
    reopen();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now < nextTry_) return;
  // Another process is rolling this file now: a little wait for it sends the
  // records to the new file; past that they go to this one.
  bool locked = file_.lock(false);
  for (int tries = 0; !locked && tries < kLockTries; ++tries) {
    platform::sleepMs(1);
    locked = file_.lock(false);
  }
  if (!locked) return;
  if (!file_.samePath(path_)) {
    file_.unlock();
    reopen();
    return;
  }
  if (!shiftFiles()) {
    file_.unlock();
    nextTry_ = now + kRetryAfter;
    return;
  }
  reopen();  // the lock goes with the old file's handle
}

bool RollingFile::shiftFiles() {
  const auto moved = [](const platform::WideString& from, const platform::WideString& to) {
    return platform::renameFile(from, to) || platform::fileKind(from) == platform::FileKind::missing;
  };
  if (limits_.maxFiles >= 3) {
    if (!compressFirst()) return false;
  } else {
    for (int number = limits_.maxFiles - 1; number >= 2; --number)
      if (!moved(numberedPath(path_, number - 1), numberedPath(path_, number))) return false;
  }
  if (!platform::renameFile(path_, numberedPath(path_, 1))) return false;
  // One file only: the old one goes. Renamed first, so that its name is free
  // at once even while another process still holds it.
  if (limits_.maxFiles == 1) platform::removeFile(numberedPath(path_, 1));
  return true;
}

platform::WideString gzipPath(const platform::WideString& path, int number) {
  return numberedPath(path, number) + WIDE_TEXT(".gz");
}

// AddInZelvar.1.log, the file rolled over last time, goes into
// AddInZelvar.2.log.gz as one more member; when that would pass the size,
// the .gz files move up a number first (the one past max_files - 1 goes).
// By now no process writes to .1 any more: each append checks, under a lock
// the roll-over's excludes, that its file is still the log. Renamed first, so that its name is free at once even while
// another process still holds it.
bool RollingFile::compressFirst() {
  const platform::WideString first = numberedPath(path_, 1);
  if (platform::fileKind(first) == platform::FileKind::missing) return true;
  const platform::WideString taken = first + WIDE_TEXT(".gzipping");
  if (!platform::renameFile(first, taken)) return false;
  std::string member;
  std::uint64_t read = 0;
  if (!gzipFile(taken, read, member)) {
    platform::renameFile(taken, first);
    return false;
  }
  const platform::WideString second = gzipPath(path_, 2);
  {
    platform::AppendFile probe;
    if (probe.open(second) == platform::OwnFile::ok && probe.size() > 0 &&
        static_cast<std::uint64_t>(probe.size()) + member.size() > limits_.maxBytes) {
      probe.close();
      if (limits_.maxFiles == 3) platform::removeFile(second);
      for (int number = limits_.maxFiles - 1; number >= 3; --number) {
        const platform::WideString from = gzipPath(path_, number - 1);
        if (!platform::renameFile(from, gzipPath(path_, number)) &&
            platform::fileKind(from) != platform::FileKind::missing) {
          platform::renameFile(taken, first);
          return false;
        }
      }
    }
  }
  // A writer that checked the old file's size just before it was rolled
  // over may have appended since: its records go in too, as one more member.
  std::uint64_t before = read;
  for (int round = 0; round < 3 && gzipFile(taken, read, member) && read != before; ++round) before = read;
  platform::AppendFile gz;
  if (gz.open(second) != platform::OwnFile::ok || !gz.append(member.data(), member.size())) {
    platform::renameFile(taken, first);
    return false;
  }
  gz.close();
  platform::removeFile(taken);
  return true;
}

}  // namespace zlog
