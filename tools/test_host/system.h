#pragma once
// What the test host needs from the operating system beyond loading a
// library (tools/host_kit): the environment, folders, COM and threads.
#include <string>

namespace th {

// Prepares the process as the host has it (on Windows: COM initialised).
void prepareProcess();
std::string getEnvironment(const std::string& name);
void makeFolder(const std::string& path);
extern const char kSeparator;
// Separator of the elements of "PATH".
extern const char kListSeparator;
// True when COM is initialised on the calling thread (never elsewhere than Windows).
bool threadHasCom();
// True when a library of that path is loaded in the process.
bool moduleLoaded(const std::string& utf8Path);
// Bytes of memory the process holds now (resident set, working set), and
// the most it has held since it started or since the peak was last reset.
unsigned long long memoryInUse();
unsigned long long peakMemory();
// Starts the peak anew from what is in use; false where the system keeps
// one peak for the process's life (Windows).
bool resetPeakMemory();
// Runs and joins a few threads, so the library sees thread attach and detach.
void startAndJoinThreads(int count);

}  // namespace th

namespace th {
// A path as the library under test should see it (Wine: /x/y is Z:\x\y).
std::string nativePath(const std::string& path);
}  // namespace th
