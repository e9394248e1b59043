#pragma once
// The device library's configuration file (Zelvar Engineering\library\config
// in the program-data folder), which names the library the add-in loads. To use another
// library, the console points the file at it for the moment the add-in reads
// it (its load and Init) and then puts back exactly what was there. A copy
// beside the file lets the next run put it back if this one is killed.
#include <string>
#include <vector>

namespace zc {

class LibraryConfig {
 public:
  LibraryConfig();
  ~LibraryConfig() { restore(); }
  LibraryConfig(const LibraryConfig&) = delete;
  LibraryConfig& operator=(const LibraryConfig&) = delete;

  const std::string& file() const { return path; }
  // The library the file names now; empty when it names none.
  std::string configuredLibrary() const;
  // Points the file at the library; false with a message when it cannot.
  bool pointAt(const std::string& library, std::string& error);
  // Puts the earlier contents back (or removes the file when there was none).
  void restore();

 private:
  std::string folder, path, savedCopy, noneMarker;
  bool pointed = false;
  std::vector<std::string> made;  // folders this run made for the file, innermost last
  void recoverInterruptedRun();
  void removeMadeFolders();
};

}  // namespace zc
