#pragma once
// The little the register needs from the operating system: files, the
// environment, its own folder and the local calendar.
#include <cstdint>
#include <ctime>
#include <string>

namespace zemu {

std::string library_dir();                    // folder of this library, "" when unknown
std::string environment_text(const char* name);  // "" when unset
bool read_file(const std::string& path, std::string& text);
bool replace_file(const std::string& path, const std::string& text);  // via a temporary file
bool append_file(const std::string& path, const std::string& text);
bool rename_file(const std::string& from, const std::string& to);
bool is_absolute_path(const std::string& path);
std::string join_path(const std::string& dir, const std::string& name);
std::string parent_dir(const std::string& path);
std::tm local_time(std::int64_t seconds);     // all zero fields when the system cannot convert
std::int64_t system_seconds();

// An exclusive lock on a file (made when missing) that holds across
// processes until the object goes; held() is false when it could not be taken.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  void* handle_ = nullptr;  // a Windows handle
  int fd_ = -1;             // a POSIX descriptor
  bool held_ = false;
};

}  // namespace zemu
