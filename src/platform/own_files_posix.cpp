// POSIX side of the add-in's own files: the path walked folder by folder
// with openat, none of them followed through a link unless the rule of
// Linux's protected_symlinks allows it there, then the file opened beneath
// the last folder without following a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/own_files.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit

// The descriptors of the folders walked so far; closed with it.
class FolderChain {
 public:
  ~FolderChain() {
    for (const int fd : fds_) ::close(fd);
  }
  bool start(bool absolute) {
    for (const int fd : fds_) ::close(fd);
    fds_.clear();
    const int fd = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    fds_.push_back(fd);
    return true;
  }
  int last() const { return fds_.back(); }
  void enter(int fd) { fds_.push_back(fd); }
  void leave() {
    if (fds_.size() > 1) {
      ::close(fds_.back());
      fds_.pop_back();
    }
  }

 private:
  std::vector<int> fds_;
};

std::deque<std::string> namesOf(const std::string& path) {
  std::deque<std::string> names;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(at, end - at);
    if (!name.empty() && name != ".") names.push_back(name);
    at = end + 1;
  }
  return names;
}

bool inOurGroups(gid_t group) {
  if (group == getegid()) return true;
  gid_t groups[256];
  const int count = getgroups(256, groups);
  for (int i = 0; i < count; ++i)
    if (groups[i] == group) return true;
  return false;
}

// Whether a user other than ours or root may change what the folder holds.
bool othersMayWrite(const struct stat& folder) {
  if (folder.st_mode & S_IWOTH) return true;
  if ((folder.st_mode & S_IWGRP) && !inOurGroups(folder.st_gid)) return true;
  return folder.st_uid != geteuid() && folder.st_uid != 0 && (folder.st_mode & S_IWUSR);
}

bool ownsOrRoot(uid_t owner) { return owner == geteuid() || owner == 0; }

// The folder that holds the path's last name, reached under the rules, and
// that name. A missing folder is `failed`; a last name that is a link is
// left to the caller's open, which refuses it.
struct Place {
  FolderChain chain;
  std::string name;
  struct stat folder {};
};

OwnFile reach(const std::string& path, Place& place) {
  if (path.empty() || path.back() == '/') {
    errno = EISDIR;
    return OwnFile::notRegular;
  }
  std::deque<std::string> rest = namesOf(path);
  if (rest.empty() || rest.back() == "..") {
    errno = EISDIR;
    return OwnFile::notRegular;
  }
  if (!place.chain.start(path[0] == '/')) return OwnFile::failed;
  int links = 0;
  while (!rest.empty()) {
    const std::string name = rest.front();
    rest.pop_front();
    if (name == "..") {
      place.chain.leave();
      continue;
    }
    struct stat info {};
    const bool found = fstatat(place.chain.last(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (rest.empty() && (!found || !S_ISLNK(info.st_mode))) {
      place.name = name;
      return fstat(place.chain.last(), &place.folder) == 0 ? OwnFile::ok : OwnFile::failed;
    }
    if (!found) return OwnFile::failed;
    if (S_ISLNK(info.st_mode)) {
      // The file's own name as a link is the caller's to refuse.
      if (rest.empty()) {
        place.name = name;
        return fstat(place.chain.last(), &place.folder) == 0 ? OwnFile::ok : OwnFile::failed;
      }
      struct stat holder {};
      if (fstat(place.chain.last(), &holder) != 0) return OwnFile::failed;
      if (othersMayWrite(holder) || !ownsOrRoot(info.st_uid) || ++links > kMostLinks) {
        errno = ELOOP;
        return OwnFile::linkInPath;
      }
      std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
      const ssize_t length = readlinkat(place.chain.last(), name.c_str(), target.data(), target.size() - 1);
      if (length <= 0 || static_cast<std::size_t>(length) >= target.size() - 1) return OwnFile::failed;
      const std::string to(target.data(), static_cast<std::size_t>(length));
      if (to[0] == '/' && !place.chain.start(true)) return OwnFile::failed;
      const std::deque<std::string> more = namesOf(to);
      rest.insert(rest.begin(), more.begin(), more.end());
      continue;
    }
    const int fd = openat(place.chain.last(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? OwnFile::linkInPath : OwnFile::failed;
    place.chain.enter(fd);
  }
  return OwnFile::failed;
}

// The rules on a file opened: regular, one link, and in a folder every user
// may write, our own.
OwnFile checkOpened(int fd, const Place& place) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return OwnFile::notRegular;
  }
  if (info.st_nlink != 1) return OwnFile::hardLink;
  if ((place.folder.st_mode & S_IWOTH) && info.st_uid != geteuid()) return OwnFile::planted;
  return OwnFile::ok;
}

// Opens the name beneath its folder: made 0660 (whatever the umask) when
// `create` and missing, never through a link; FIFOs do not block.
int openBeneath(const Place& place, int flags, bool create, OwnFile& result) {
  const int base = flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = -1;
  bool made = false;
  // Made here, or opened as it is; a file another process renames away in
  // between (a log rolled over) is made again.
  for (int tries = 0; tries < 8; ++tries) {
    if (create) {
      fd = openat(place.chain.last(), place.name.c_str(), base | O_CREAT | O_EXCL, 0660);
      made = fd >= 0;
    }
    if (fd < 0 && (!create || errno == EEXIST)) fd = openat(place.chain.last(), place.name.c_str(), base);
    if (fd >= 0 || !create || errno != ENOENT) break;
  }
  if (fd < 0) {
    result = errno == ELOOP ? OwnFile::link : errno == EISDIR ? OwnFile::notRegular : OwnFile::failed;
    return -1;
  }
  if (made) fchmod(fd, 0660);
  result = checkOpened(fd, place);
  if (result != OwnFile::ok) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool writeAll(int fd, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

namespace {

// The path reached folder by folder, then its file opened beneath the last
// one; -1 with `result` saying why.
int openOwn(const WideString& path, int flags, bool create, OwnFile& result) {
  Place place;
  result = reach(nativeNarrowPath(path), place);
  if (result != OwnFile::ok) return -1;
  return openBeneath(place, flags, create, result);
}

// A stream to read an open file through; it owns the descriptor.
std::FILE* readingStream(int fd, OwnFile& result) {
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    result = OwnFile::failed;
  }
  return file;
}

}  // namespace

std::intptr_t openOwnFileToAppend(const WideString& path, OwnFile& result) {
  const int fd = openOwn(path, O_WRONLY | O_APPEND, true, result);
  return fd < 0 ? kNoHandle : fd;
}

std::intptr_t openOwnFileToUpdate(const WideString& path, OwnFile& result) {
  const int fd = openOwn(path, O_RDWR, true, result);
  return fd < 0 ? kNoHandle : fd;
}

std::FILE* openOwnRecordToRead(const WideString& path, OwnFile& result) {
  const int fd = openOwn(path, O_RDONLY, false, result);
  return fd < 0 ? nullptr : readingStream(fd, result);
}

std::FILE* openOwnFileToRead(const WideString& path, OwnFile& result) {
  const int fd = openOwn(path, O_RDONLY, false, result);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !ownsOrRoot(info.st_uid)) {
    ::close(fd);
    result = OwnFile::foreignOwner;
    return nullptr;
  }
  return readingStream(fd, result);
}

OwnFile replaceOwnFile(const WideString& path, const std::string& bytes) {
  Place place;
  OwnFile result = reach(nativeNarrowPath(path), place);
  if (result != OwnFile::ok) return result;
  // What the path names now must be ours to replace: a regular file of one
  // link, or nothing.
  struct stat info {};
  if (fstatat(place.chain.last(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) return OwnFile::link;
    if (!S_ISREG(info.st_mode)) return OwnFile::notRegular;
    if (info.st_nlink != 1) return OwnFile::hardLink;
    if ((place.folder.st_mode & S_IWOTH) && info.st_uid != geteuid()) return OwnFile::planted;
  }
  Place fresh;
  fresh.name = place.name + ".new";
  fresh.folder = place.folder;
  // A file left at the new name by a crash, or put there, goes first: the new
  // contents go into a file made now.
  if (fstatat(place.chain.last(), fresh.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(info.st_mode)) return OwnFile::notRegular;
    unlinkat(place.chain.last(), fresh.name.c_str(), 0);
  }
  const int fd = openat(place.chain.last(), fresh.name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0660);
  if (fd < 0) return errno == EEXIST || errno == ELOOP ? OwnFile::link : OwnFile::failed;
  fchmod(fd, 0660);
  bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (written && renameat(place.chain.last(), fresh.name.c_str(), place.chain.last(), place.name.c_str()) == 0)
    return OwnFile::ok;
  unlinkat(place.chain.last(), fresh.name.c_str(), 0);
  return OwnFile::failed;
}

bool createOwnFolder(const WideString& path) {
  std::string native = nativeNarrowPath(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  Place place;
  if (reach(native, place) != OwnFile::ok) return false;
  if (mkdirat(place.chain.last(), place.name.c_str(), 0770) != 0) return false;
  // The setgid bit: files made inside keep the folder's group, whichever of
  // the host's accounts makes them.
  const int fd = openat(place.chain.last(), place.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    fchmod(fd, 02770);
    ::close(fd);
  }
  return true;
}

}  // namespace platform
