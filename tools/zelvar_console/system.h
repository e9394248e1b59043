#pragma once
// What the console needs from the operating system. The build picks
// system_posix.cpp or system_windows.cpp; nothing else knows the system.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zc {

// Prepares the process as the host has it (Windows: COM, UTF-8 console).
void prepareProcess();
// Whether calls are typed at a terminal (then the console prompts).
bool inputIsTerminal();
// The command line as UTF-8 texts, program name excluded.
std::vector<std::string> arguments(int argc, char** argv);

// File names of the add-in and the device library of this build.
extern const char* const kAddinFile;
extern const char* const kLibraryFile;
// The device library that answers from a log (replay).
extern const char* const kReplayLibraryFile;
extern const char kSeparator;

// Folder of the running program, with a trailing separator.
std::string programFolder();
// The path made absolute against the current folder.
std::string absolutePath(const std::string& path);
// The machine-wide program-data folder as the add-in finds it; empty when unknown.
std::string programDataFolder();
// Chooses the program-data folder the add-in finds in this process
// (--programdata): on Linux its environment variable, on Windows the
// known-folder manager the add-in asks, answered in this process by one of
// the console's own for this folder.
bool setProgramDataFolder(const std::string& folder);

// UTF-8 text to the standard output or error; a Windows console gets it as
// UTF-16, so that it shows right whatever its code page.
void write(std::FILE* stream, const std::string& utf8);

bool readFile(const std::string& path, std::string& bytes);
bool writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
void removeFile(const std::string& path);
// True when it made the folder (false when it was there or cannot be made).
bool makeFolder(const std::string& path);
// Removes a folder that is empty; one that holds anything stays.
void removeEmptyFolder(const std::string& path);
// A new empty folder of this process's own inside `parent` (the system's
// folder for temporary files when empty); empty text when none can be made.
std::string makeScratchFolder(const std::string& parent);
// Removes the folder with all it holds.
void removeFolderTree(const std::string& path);
// The till's clock: seconds since 1970.
int64_t nowSeconds();
// "2026-12-25 21:40", local time; empty when the system cannot convert it.
std::string localTimeText(int64_t seconds);

// A configuration file's text in the encoding the add-in reads it in, and back.
std::string configFileText(const std::string& utf8);
std::string configFileUtf8(const std::string& bytes);

}  // namespace zc
