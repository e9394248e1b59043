#pragma once
// The log file: appended to by every process that logs to the same path, and
// rolled over when it passes its size: AddInZelvar.log becomes
// AddInZelvar.1.log. With three files or more the one rolled over before
// goes into AddInZelvar.2.log.gz first, one gzip member more, until that file
// would pass the size: then the .gz files move up a number and the one that
// would pass max_files - 1 goes. With two, .1 is replaced; with one, it goes.
// A CSV file starts with its header.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/wide.h"
#include "zlog/log_format.h"

namespace zlog {

struct FileLimits {
  std::uint64_t maxBytes = 0;  // 0: the file grows without limit
  int maxFiles = 1;            // the file itself and the numbered ones
};

// The path with a number before the file name's extension ("AddInZelvar.log",
// 2: "AddInZelvar.2.log"), or after the name when it has none. Number 0 is
// the path itself.
platform::WideString numberedPath(const platform::WideString& path, int number);
// The same with ".gz" after it: "AddInZelvar.2.log.gz".
platform::WideString gzipPath(const platform::WideString& path, int number);

class RollingFile {
 public:
  RollingFile(platform::WideString path, LogForm form, FileLimits limits);

  // Opens the file; false with the reason when it cannot take the log.
  bool open(std::string& reason);
  bool isOpen() const { return file_.isOpen(); }
  // Why the file went off after a roll-over could not open the new one.
  const std::string& reason() const { return reason_; }
  // Appends whole records in one write; when they would take the file past
  // its size, the file is rolled over first. When it cannot be (another
  // process holds a file on Windows, or is rolling it now), the records go
  // to the file as it is and the roll-over is tried again a second later.
  // While another process rolls it over, this one waits up to 20 ms for it.
  void write(const std::string& records);
  // One record in pieces, written as one.
  void write(const platform::AppendFile::Piece* pieces, std::size_t count);

 private:
  void rollOver();
  // Moves each file up a number, the oldest out; false at the first that
  // cannot move (the files after it stay where they are).
  bool shiftFiles();
  // AddInZelvar.1.log into AddInZelvar.2.log.gz; false, .1 left, when it cannot.
  bool compressFirst();
  // The path opened anew (a new file when another process rolled it over).
  bool reopen();

  platform::WideString path_;
  LogForm form_;
  FileLimits limits_;
  platform::AppendFile file_;
  std::string reason_;
  std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace zlog
