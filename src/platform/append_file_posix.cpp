// POSIX side of AppendFile: O_APPEND writes, flock between processes, and the
// path compared by device and inode without following a link.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/own_files.h"
#include "platform/platform.h"

namespace platform {

OwnFile AppendFile::open(const WideString& path) {
  close();
  OwnFile result = OwnFile::failed;
  handle_ = openOwnFileToAppend(path, result);
  return result;
}

void AppendFile::close() {
  if (handle_ == kNone) return;
  ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

bool AppendFile::write(const char* data, std::size_t size) {
  if (handle_ == kNone) return false;
  while (size > 0) {
    const ssize_t written = ::write(static_cast<int>(handle_), data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// O_APPEND puts each write whole at the end of a local file.
bool AppendFile::append(const char* data, std::size_t size) { return write(data, size); }

std::int64_t AppendFile::size() const {
  struct stat info {};
  if (handle_ == kNone || fstat(static_cast<int>(handle_), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool AppendFile::lock(bool wait) {
  if (handle_ == kNone) return false;
  int done;
  while ((done = flock(static_cast<int>(handle_), LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
  }
  return done == 0;
}

void AppendFile::unlock() {
  if (handle_ != kNone) flock(static_cast<int>(handle_), LOCK_UN);
}

bool AppendFile::samePath(const WideString& path) const {
  struct stat mine {}, named {};
  if (handle_ == kNone || fstat(static_cast<int>(handle_), &mine) != 0) return false;
  // A file removed since (a rolled log compressed) frees its inode number for
  // the next file made at the path: only a file that still has a name counts.
  if (mine.st_nlink == 0) return false;
  if (lstat(nativeNarrowPath(path).c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

bool renameFile(const WideString& from, const WideString& to) {
  return ::rename(nativeNarrowPath(from).c_str(), nativeNarrowPath(to).c_str()) == 0;
}

bool removeFile(const WideString& path) {
  return ::unlink(nativeNarrowPath(path).c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform

namespace platform {

// One writev: O_APPEND puts it whole at the end. What a short write leaves
// follows it.
bool AppendFile::append(const Piece* pieces, std::size_t count) {
  if (handle_ == kNone) return false;
  std::vector<iovec> rest;
  for (std::size_t i = 0; i < count; ++i)
    if (pieces[i].size > 0) rest.push_back({const_cast<char*>(pieces[i].data), pieces[i].size});
  std::size_t first = 0;
  while (first < rest.size()) {
    const int n = static_cast<int>(std::min<std::size_t>(rest.size() - first, IOV_MAX));
    const ssize_t written = ::writev(static_cast<int>(handle_), rest.data() + first, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    auto left = static_cast<std::size_t>(written);
    while (first < rest.size() && left >= rest[first].iov_len) left -= rest[first++].iov_len;
    if (left > 0) {
      rest[first].iov_base = static_cast<char*>(rest[first].iov_base) + left;
      rest[first].iov_len -= left;
    }
  }
  return true;
}

// A shared flock: appends go on side by side, a roll-over's exclusive lock
// waits for those under way.
bool AppendFile::appendAt(const WideString& path, const Piece* pieces, std::size_t count, bool& moved) {
  moved = false;
  if (handle_ == kNone) return false;
  int locked;
  while ((locked = flock(static_cast<int>(handle_), LOCK_SH)) != 0 && errno == EINTR) {
  }
  if (!samePath(path)) {
    if (locked == 0) unlock();
    moved = true;
    return false;
  }
  const bool written = append(pieces, count);
  if (locked == 0) unlock();
  return written;
}

}  // namespace platform
