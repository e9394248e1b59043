/*
 * Makes the odd things Windows can offer. The path given back may differ from the wanted one, so
 * callers must go on with the result: a pipe ignores the wanted path, and a device keeps just its
 * folder.
 */
#include <windows.h>

#include <string>

#include "support/odd_files.h"

const char* oddKindName(OddKind kind) {
  switch (kind) {
    case OddKind::fifo: return "named pipe";
    case OddKind::folder: return "folder";
    case OddKind::device: return "device name NUL";
    default: return "missing";
  }
}

platform::WideString makeOddFile(OddKind kind, const platform::WideString& wanted) {
  // Together with the process number this keeps pipe names apart: the second pipe of process 1234
  // ends in "-1234-2".
  static int pipes = 0;
  switch (kind) {
    case OddKind::fifo: {
      // The server end stays open for the test program's life.
      const std::wstring name = L"\\\\.\\pipe\\zelvar-test-" + std::to_wstring(GetCurrentProcessId()) +
                                L"-" + std::to_wstring(++pipes);
      // The handle is neither kept nor closed, because a pipe's name disappears with its last
      // handle.
      const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096,
                                           4096, 0, nullptr);
      return pipe == INVALID_HANDLE_VALUE ? platform::WideString() : name;
    }
    case OddKind::folder:
      return CreateDirectoryW(wanted.c_str(), nullptr) ? wanted : platform::WideString();
    case OddKind::device: {
      // For "C:\data\config" the cut is 7 and the result "C:\data\NUL"; a name without a separator
      // gives plain "NUL".
      const std::size_t cut = wanted.find_last_of(L"\\/");
      return wanted.substr(0, cut == std::wstring::npos ? 0 : cut + 1) + L"NUL";
    }
    default:
      return wanted;
  }
}

bool stillOdd(OddKind kind, const platform::WideString& path) {
  // Only a folder is looked up; the other kinds answer true without touching the path.
  if (kind != OddKind::folder) return true;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeLink(const platform::WideString& target, const platform::WideString& at) {
  const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  if (!CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(at.c_str()),
                           reinterpret_cast<const wchar_t*>(target.c_str()), unprivileged))
    return false;
  // Wine answers true and makes nothing.
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(at.c_str()));
  // These are the attributes of the link itself, not of its target, so the reparse-point bit tells
  // that a link is really there.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
