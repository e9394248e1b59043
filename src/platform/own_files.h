#pragma once
// The files the add-in keeps (its log, its configuration, any record of its
// own in the program-data folder) are opened only where no other local user
// could have sent the write or the read:
// - a symbolic link in the path is followed only when the folder that holds
//   it cannot be written by other users and the link belongs to the
//   process's user or root (Windows: a reparse point in the path only when
//   the process's user, Administrators or SYSTEM own it); the file itself is
//   never a link;
// - the file is a regular file with one link (a hard link is refused); in a
//   folder that every user may write, only one of the process's own user;
// - a file made is 0660 and a folder 2770, so that the accounts that run the
//   host share the folder's group (Linux; Windows keeps the folder's ACL);
// - a file read as configuration belongs to the process's user or root
//   (Windows: the user, Administrators or SYSTEM).
// Each refusal is a reason of its own, as the caller reports it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/wide.h"

namespace platform {

enum class OwnFile {
  ok,
  link,          // the file itself is a link or reparse point
  linkInPath,    // a link in a folder of the path that another user could have made
  hardLink,      // the file has more than one name
  planted,       // another user's file in a folder every user may write
  foreignOwner,  // a configuration file of another user
  notRegular,    // a folder, a FIFO, a device
  failed,        // missing folder, no rights: lastError() says
};

// The reason in words, for the log and for offReason().
std::string ownFileText(OwnFile result);

// A native handle (a descriptor, or a HANDLE on Windows); kNoHandle when none.
constexpr std::intptr_t kNoHandle = -1;

// Opens the file for appending, made (0660) when missing. FIFOs and devices
// do not block the open.
std::intptr_t openOwnFileToAppend(const WideString& path, OwnFile& result);
// Opens a configuration file for reading; null with the reason when it may
// not be read (`failed` also for a missing file).
std::FILE* openOwnFileToRead(const WideString& path, OwnFile& result);
// Opens a record of the add-in's own for reading and rewriting in place,
// made (0660) when missing.
std::intptr_t openOwnFileToUpdate(const WideString& path, OwnFile& result);
// Opens such a record for reading: another account sharing the folder's group
// may have written it, so its owner is not asked; the other rules hold.
std::FILE* openOwnRecordToRead(const WideString& path, OwnFile& result);
// Writes the bytes as a new file beside the path ("<path>.new", made under
// the same rules) and renames it over the path: the path holds its old or its
// whole new contents, never a part. The path itself must pass the rules.
OwnFile replaceOwnFile(const WideString& path, const std::string& bytes);
// Makes one folder (2770 on Linux); false when it cannot or is there.
bool createOwnFolder(const WideString& path);

}  // namespace platform
