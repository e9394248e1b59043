/*
 * Turns the outcome of opening one of the add-in's own files into log text, and opens the in-place
 * record through the same checks.
 */
#include "platform/own_files.h"

#include "platform/platform.h"

namespace platform {

std::string ownFileText(OwnFile result) {
  switch (result) {
    case OwnFile::ok: return std::string();
    case OwnFile::link: return "the path is a link, which is not followed";
    case OwnFile::linkInPath:
      return "a link in the path lies in a folder other users may write, or belongs to another user: not followed";
    case OwnFile::hardLink: return "the file has another name as well (a hard link), which is not written";
    case OwnFile::planted: return "the file belongs to another user in a folder every user may write";
    case OwnFile::foreignOwner: return "the file belongs to another user, who may not configure the add-in";
    case OwnFile::notRegular: return "the path names no regular file (a folder, a FIFO or a device)";
    case OwnFile::failed: break;
  }
  // Reads the error number now, not when the open failed, so call this before another system call
  // changes it; a missing folder on Linux gives "system error 2".
  return "the file cannot be opened (system error " + std::to_string(lastError()) + ")";
}

// A record kept in place is one of the add-in's own files, under their rules.
bool InPlaceFile::open(const WideString& path) {
  // Reopening would otherwise lose the earlier handle.
  close();
  OwnFile result = OwnFile::ok;
  handle_ = openOwnFileToUpdate(path, result);
  // The refusal reason is dropped here; kNone and kNoHandle must both stay -1 for this test.
  return handle_ != kNone;
}

}  // namespace platform
