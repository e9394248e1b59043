#pragma once
// The emulator's control side, reached through the same loaded module the
// add-in binds.
#include <string>

namespace th {

struct EmulatorControl {
  int (*reset)(const char*) = nullptr;
  const char* (*journal)() = nullptr;
  void (*clearJournal)() = nullptr;
  const char* (*tape)() = nullptr;
  void (*clearTape)() = nullptr;
  bool load(const std::string& path, std::string& error);
};

// How often a text occurs in another.
int occurrences(const std::string& text, const std::string& part);

}  // namespace th
