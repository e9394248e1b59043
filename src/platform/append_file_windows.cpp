// Windows side of AppendFile: FILE_APPEND_DATA without FILE_WRITE_DATA makes
// every write land at the end; every handle shares reading, writing and
// deletion, so another process may append and rename while it is open.
#include <windows.h>

#include "platform/own_files.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A lock on one byte far beyond any log's end: it never covers what is written.
OVERLAPPED lockRange() {
  // The two halves make offset 0x7FFFFFFF00000000. Windows lets a range beyond the end be locked,
  // and lock and unlock must name the same range. Locking written bytes instead would block other
  // processes' access to them.
  OVERLAPPED range{};
  range.Offset = 0;
  range.OffsetHigh = 0x7FFFFFFF;
  return range;
}

// Volume serial number and the two halves of the file index identify a file whatever path led to
// it.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

OwnFile AppendFile::open(const WideString& path) {
  close();
  OwnFile result = OwnFile::failed;
  handle_ = openOwnFileToAppend(path, result);
  return result;
}

void AppendFile::close() {
  if (handle_ == kNone) return;
  CloseHandle(asHandle(handle_));
  handle_ = kNone;
}

bool AppendFile::write(const char* data, std::size_t size) {
  if (handle_ == kNone) return false;
  while (size > 0) {
    // WriteFile takes a 32-bit count, so large data goes in pieces of at most 256 MiB: 600 MiB
    // becomes 256, 256 and 88.
    const DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    // Writing nothing counts as failure, or the loop would never end. Bytes from earlier rounds
    // stay in the file.
    if (!WriteFile(asHandle(handle_), data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Under the lock: Wine's FILE_APPEND_DATA writes find the end and write there
// in two steps, so two processes could write over each other.
bool AppendFile::append(const char* data, std::size_t size) {
  // A lock that cannot be had does not stop the write; it only means there is nothing to release.
  const bool locked = lock(true);
  const bool written = write(data, size);
  if (locked) unlock();
  return written;
}

// One lock spans all the pieces, so other appenders cannot get between them. The first failure
// ends the loop, and pieces already written remain.
bool AppendFile::append(const Piece* pieces, std::size_t count) {
  const bool locked = lock(true);
  bool written = true;
  for (std::size_t i = 0; i < count && written; ++i) written = write(pieces[i].data, pieces[i].size);
  if (locked) unlock();
  return written;
}

// The path is not asked here: opening it by name at every append made the
// log ten times slower under Wine. A writer that waited for a roll-over may
// append to the renamed file, which is compressed only at the next one.
bool AppendFile::appendAt(const WideString&, const Piece* pieces, std::size_t count, bool& moved) {
  moved = false;
  const bool locked = lock(true);
  bool written = true;
  for (std::size_t i = 0; i < count && written; ++i) written = write(pieces[i].data, pieces[i].size);
  if (locked) unlock();
  return written;
}

std::int64_t AppendFile::size() const {
  LARGE_INTEGER bytes{};
  if (handle_ == kNone || !GetFileSizeEx(asHandle(handle_), &bytes)) return -1;
  return static_cast<std::int64_t>(bytes.QuadPart);
}

// With wait false, a lock held elsewhere gives false at once. It holds back only those who also
// ask for it. Such locks do not nest, so a holder must use write: append would wait for the
// holder's own lock.
bool AppendFile::lock(bool wait) {
  if (handle_ == kNone) return false;
  OVERLAPPED range = lockRange();
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  return LockFileEx(asHandle(handle_), flags, 0, 1, 0, &range) != 0;
}

void AppendFile::unlock() {
  if (handle_ == kNone) return;
  OVERLAPPED range = lockRange();
  UnlockFileEx(asHandle(handle_), 0, 1, 0, &range);
}

// Tells whether the path still names the open file, which it no longer does after a rename or
// replacement.
bool AppendFile::samePath(const WideString& path) const {
  BY_HANDLE_FILE_INFORMATION mine{}, named{};
  if (handle_ == kNone || !GetFileInformationByHandle(asHandle(handle_), &mine)) return false;
  // The flags open a link itself instead of its target, and let a directory open too, which then
  // fails the comparison.
  const HANDLE other = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  const bool read = GetFileInformationByHandle(other, &named) != 0;
  CloseHandle(other);
  return read && !(named.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && sameFile(mine, named);
}

// An existing target is replaced. Copying is not allowed for, so a move to another volume fails.
bool renameFile(const WideString& from, const WideString& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// A file that is already gone counts as removed.
bool removeFile(const WideString& path) {
  return DeleteFileW(path.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform
