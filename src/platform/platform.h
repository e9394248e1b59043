#pragma once
// The one place that knows the operating system. Everything else calls these.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/wide.h"

namespace platform {

using ModuleHandle = void*;

// Path separator of the platform's native paths ('\\' on Windows, '/' elsewhere).
extern const WideChar kPathSeparator;
// Separator of the elements of "PATH" (';' on Windows, ':' elsewhere).
extern const WideChar kListSeparator;
// Line end of the platform's text files ("\r\n" on Windows, "\n" elsewhere).
extern const char kLineEnd[];

// Loads a shared library from the path as given; null on failure.
ModuleHandle loadModule(const WideString& path);
void* findSymbol(ModuleHandle module, const char* name);
void freeModule(ModuleHandle module);
// Error number of the last failed system call on this thread: GetLastError on
// Windows, errno elsewhere. On Linux a failed loadModule or findSymbol sets
// errno itself, since the loader reports only a text: the system error that
// text names (ENOENT for a missing file, EACCES for no rights), else ENOEXEC
// for a file the loader refused and ENOENT for a missing symbol.
unsigned long lastError();
void sleepMs(unsigned milliseconds);
// Sleeps at least the time asked, to a fraction of a millisecond where the
// system allows: on Windows a high-resolution waitable timer (Windows 10
// 1803 on), else Sleep, which lasts to the next timer tick (about 15.6 ms).
// The process-wide timer resolution is never changed.
void sleepUs(std::uint64_t microseconds);
// Whether sleepUs has its high-resolution timer (always on Linux).
bool preciseSleepAvailable();

// False when the variable is absent.
bool getEnv(const WideString& name, WideString& value);
bool setEnv(const WideString& name, const WideString& value);

// Machine-wide program-data folder without a trailing separator; empty when unknown.
// Windows: the known folder FOLDERID_ProgramData; a thread without COM gets it
// initialised for the lookup alone. Linux: $PROGRAMDATA when set and not
// empty, else /var/lib; unknown when $PROGRAMDATA is a relative path.
WideString programDataFolder();
// The same, ignoring any override.
WideString systemProgramDataFolder();
// Test seams. While the folder is not empty, programDataFolder gives it instead
// of the system's. Under Wine the system's folder is the prefix's own, shared
// by every test program, so each test program sets a folder of its own here.
void setProgramDataFolderOverride(const WideString& folder);
// While set, programDataFolder answers as when the system cannot tell: empty.
void setProgramDataFolderUnknown(bool unknown);
// Two paths name the same place as text: ignoring letter case on Windows,
// byte for byte elsewhere.
bool samePathText(const WideString& a, const WideString& b);
bool isDirectory(const WideString& path);
bool createDirectory(const WideString& path);

// What a path names, found without opening it (links followed). Anything but
// a regular file or a folder is `other`: a FIFO, a device (on Windows also a
// device name such as NUL or COM1, or a path in the device namespace), a
// socket. A path that cannot be examined counts as missing.
enum class FileKind { missing, regular, folder, other };
FileKind fileKind(const WideString& path);

// Narrow form of a path for the C library (UTF-8 on Linux, ANSI on Windows).
std::string nativeNarrowPath(const WideString& path);
// fopen with a native path (wide on Windows); mode as for fopen. Null on failure.
std::FILE* openFile(const WideString& path, const char* mode);

// A file that several processes append whole records to (append): no other
// writer's bytes land in or over them. The file may be renamed while it is
// open (on Windows every handle shares deletion), and the writer finds out by
// samePath.
enum class OwnFile;

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens for appending, made when missing, under the rules of the add-in's
  // own files (platform/own_files.h); lastError() tells why on `failed`.
  OwnFile open(const WideString& path);
  bool isOpen() const { return handle_ != kNone; }
  void close();
  // All the bytes in one write at the end; false when not all were written.
  bool write(const char* data, std::size_t size);
  // The same, whole against every other writer that appends so: on Windows
  // under lock(), as Wine's appends are not atomic; elsewhere O_APPEND is.
  // Not while this handle holds the lock.
  bool append(const char* data, std::size_t size);
  // Pieces appended as one: a large record is written from where it lies.
  struct Piece {
    const char* data;
    std::size_t size;
  };
  bool append(const Piece* pieces, std::size_t count);
  // The same, but only while `path` still names this file, checked under a
  // lock that lock() excludes: a writer that waited for a roll-over to rename
  // the file writes nothing into the renamed one, and `moved` tells it so.
  // Windows writes under lock() without asking the path (see there).
  bool appendAt(const WideString& path, const Piece* pieces, std::size_t count, bool& moved);
  // The file's size now, whoever wrote it; -1 when unknown.
  std::int64_t size() const;
  // An exclusive lock between processes on this file (not on its name);
  // `wait` false gives up at once when another holds it.
  bool lock(bool wait);
  void unlock();
  // Whether the path still names this file, itself and not a link to it.
  bool samePath(const WideString& path) const;

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor, or a HANDLE on Windows
};

// Renames a file, replacing what `to` names (a link there is replaced, not
// followed). False when it cannot, as on Windows while another process holds
// one of the two without sharing deletion.
bool renameFile(const WideString& from, const WideString& to);
// Removes a file (not a folder); true when it is gone or was not there.
bool removeFile(const WideString& path);

// A small file kept open and rewritten in place, each time as one write of
// the same length at its start: a process that ends, or a reader, finds the
// old or the new contents whole, and a write costs one call. Opened as a
// regular file only (no link followed); any other process may read, rename
// or remove it meanwhile.
class InPlaceFile {
 public:
  InPlaceFile() = default;
  ~InPlaceFile() { close(); }
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;
  bool open(const WideString& path);
  bool isOpen() const { return handle_ != kNone; }
  // All of `bytes` at offset 0; the caller keeps every write one length.
  bool rewrite(const std::string& bytes);
  void close();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
};

// The names (not paths) of the regular files in a folder that begin with
// `prefix`; empty when it cannot be read.
std::vector<WideString> filesStartingWith(const WideString& folder, const WideString& prefix);

// This process's number, and whether a process of that number runs now (true
// too when it cannot be told: a process of another account).
std::uint32_t currentProcessId();
bool processRunning(std::uint32_t id);
// The calling thread's number as the system knows it (gettid on Linux,
// GetCurrentThreadId on Windows): the one log records name it by.
std::size_t currentThreadId();

// The system's component services (COM) initialised on the calling thread for
// the scope's life; nothing on systems without them. The host does this for its
// own threads; test programs use it to stand in for the host.
class ComScope {
 public:
  ComScope();
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_ = false;
};

}  // namespace platform
