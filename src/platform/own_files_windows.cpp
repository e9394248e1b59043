// Windows side of the add-in's own files: every folder of the path that is a
// reparse point must belong to the process's user, Administrators or SYSTEM;
// the file itself is never one and has one link. ACLs are left as the
// folder gives them.
#include <windows.h>
#include <aclapi.h>

#include <io.h>

#include <cstdlib>
#include <vector>

#include "platform/own_files.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The SID of the process's user, read once.
bool isProcessUser(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size ? size : 1);
  const bool read = size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  return read && EqualSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, sid);
}

// Whether the object's owner is one the add-in may take files from.
bool trustedOwner(HANDLE handle) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return false;
  const bool trusted = owner && (IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
                                 IsWellKnownSid(owner, WinLocalSystemSid) || isProcessUser(owner));
  LocalFree(descriptor);
  return trusted;
}

// Each folder of the path that is a reparse point (a junction, a symbolic
// link) belongs to a trusted owner.
OwnFile checkFolders(const WideString& path) {
  for (std::size_t cut = path.find_first_of(L"\\/"); cut != WideString::npos;
       cut = path.find_first_of(L"\\/", cut + 1)) {
    const WideString folder = path.substr(0, cut);
    if (folder.empty() || folder.back() == L':' || folder.back() == L'\\' || folder.back() == L'/') continue;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const HANDLE handle = CreateFileW(folder.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const bool trusted = handle != INVALID_HANDLE_VALUE && trustedOwner(handle);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!trusted) {
      SetLastError(ERROR_CANT_ACCESS_FILE);
      return OwnFile::linkInPath;
    }
  }
  return OwnFile::ok;
}

// The rules on a file opened: on disk, no reparse point, one link.
OwnFile checkOpened(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_BAD_FILE_TYPE);
    return OwnFile::notRegular;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return OwnFile::link;
  if (info.nNumberOfLinks != 1) return OwnFile::hardLink;
  return OwnFile::ok;
}

// Opens the path (FILE_FLAG_OPEN_REPARSE_POINT: a link itself, then refused)
// and checks it; INVALID_HANDLE_VALUE with the reason otherwise.
HANDLE openChecked(const WideString& path, DWORD access, DWORD disposition, OwnFile& result) {
  result = checkFolders(path);
  if (result != OwnFile::ok) return INVALID_HANDLE_VALUE;
  const FileKind kind = fileKind(path);
  if (kind == FileKind::folder || kind == FileKind::other) {
    SetLastError(kind == FileKind::folder ? ERROR_DIRECTORY : ERROR_BAD_FILE_TYPE);
    result = OwnFile::notRegular;
    return INVALID_HANDLE_VALUE;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    result = OwnFile::link;
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    result = OwnFile::failed;
    return handle;
  }
  result = checkOpened(handle);
  if (result != OwnFile::ok) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

bool writeAll(HANDLE handle, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = left > 0x10000000u ? 0x10000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(handle, next, chunk, &written, nullptr) || written == 0) return false;
    next += written;
    left -= written;
  }
  return true;
}

}  // namespace

std::intptr_t openOwnFileToAppend(const WideString& path, OwnFile& result) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end.
  const HANDLE handle = openChecked(
      path, FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_ALWAYS, result);
  return handle == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<std::intptr_t>(handle);
}

std::intptr_t openOwnFileToUpdate(const WideString& path, OwnFile& result) {
  const HANDLE handle = openChecked(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, result);
  return handle == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<std::intptr_t>(handle);
}

namespace {

std::FILE* readStream(HANDLE handle, OwnFile& result) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
  if (fd < 0) {
    CloseHandle(handle);
    result = OwnFile::failed;
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "rb");
  if (!file) {
    _close(fd);
    result = OwnFile::failed;
  }
  return file;
}

}  // namespace

std::FILE* openOwnRecordToRead(const WideString& path, OwnFile& result) {
  const HANDLE handle = openChecked(path, GENERIC_READ, OPEN_EXISTING, result);
  return handle == INVALID_HANDLE_VALUE ? nullptr : readStream(handle, result);
}

std::FILE* openOwnFileToRead(const WideString& path, OwnFile& result) {
  const HANDLE handle = openChecked(path, GENERIC_READ | READ_CONTROL, OPEN_EXISTING, result);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!trustedOwner(handle)) {
    CloseHandle(handle);
    SetLastError(ERROR_ACCESS_DENIED);
    result = OwnFile::foreignOwner;
    return nullptr;
  }
  return readStream(handle, result);
}

OwnFile replaceOwnFile(const WideString& path, const std::string& bytes) {
  OwnFile result = checkFolders(path);
  if (result != OwnFile::ok) return result;
  if (fileKind(path) != FileKind::missing) {
    const HANDLE old = openChecked(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, result);
    if (old == INVALID_HANDLE_VALUE) return result;
    CloseHandle(old);
  }
  // A file left at the new name by a crash, or put there, goes first: the new
  // contents go into a file made now.
  const WideString fresh = path + L".new";
  const FileKind freshKind = fileKind(fresh);
  if (freshKind == FileKind::folder || freshKind == FileKind::other) return OwnFile::notRegular;
  DeleteFileW(fresh.c_str());
  const HANDLE handle = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return OwnFile::failed;
  bool written = GetFileType(handle) == FILE_TYPE_DISK && writeAll(handle, bytes) && FlushFileBuffers(handle);
  written = CloseHandle(handle) && written;
  if (written && MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return OwnFile::ok;
  DeleteFileW(fresh.c_str());
  return OwnFile::failed;
}

bool createOwnFolder(const WideString& path) {
  return checkFolders(path) == OwnFile::ok && CreateDirectoryW(path.c_str(), nullptr) != 0;
}

}  // namespace platform
