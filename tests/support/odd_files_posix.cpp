/*
 * Puts a FIFO, folder or link to the null device at exactly the wanted path, one system call for
 * each kind, and later tells by the file's mode whether it is still there.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf.h"
#include "support/odd_files.h"

const char* oddKindName(OddKind kind) {
  switch (kind) {
    case OddKind::fifo: return "FIFO";
    case OddKind::folder: return "folder";
    case OddKind::device: return "device node";
    default: return "missing";
  }
}

platform::WideString makeOddFile(OddKind kind, const platform::WideString& wanted) {
  const std::string path = platform::utf16ToUtf8(wanted);
  // Stays true for the missing kind, which creates nothing and still gives back the wanted path.
  // The calls below fail when something already exists there, and the result is then empty text.
  bool made = true;
  switch (kind) {
    case OddKind::fifo: made = mkfifo(path.c_str(), 0600) == 0; break;
    case OddKind::folder: made = mkdir(path.c_str(), 0700) == 0; break;
    case OddKind::device: made = symlink("/dev/null", path.c_str()) == 0; break;
    case OddKind::missing: break;
  }
  return made ? wanted : platform::WideString();
}

bool stillOdd(OddKind kind, const platform::WideString& wanted) {
  struct stat info {};
  // stat follows links, so the link made for a device reports the character device behind it;
  // lstat would report a link.
  const bool found = stat(platform::utf16ToUtf8(wanted).c_str(), &info) == 0;
  switch (kind) {
    case OddKind::fifo: return found && S_ISFIFO(info.st_mode);
    case OddKind::folder: return found && S_ISDIR(info.st_mode);
    case OddKind::device: return found && S_ISCHR(info.st_mode);
    default: return true;
  }
}

bool makeLink(const platform::WideString& target, const platform::WideString& at) {
  return symlink(platform::utf16ToUtf8(target).c_str(), platform::utf16ToUtf8(at).c_str()) == 0;
}
