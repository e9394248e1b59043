/*
 * Builds what a run needs in a fixed order: a temporary folder becomes PROGRAMDATA, the
 * configuration is written under it, and only then are the emulator and the add-in loaded.
 * freshRegister works on that loaded emulator and leaves directHandle on a register whose shift is
 * open. A failed check ends the process with status 1 instead of returning to the caller.
 */
#include "setup.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace bench {

namespace {
[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "bench: %s\n", why.c_str());
  std::exit(1);
}
}  // namespace

unsigned long long fileBytes(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 ? static_cast<unsigned long long>(s.st_size) : 0;
}

std::string option(int argc, char** argv, const std::string& name, const std::string& otherwise) {
  // The loop stops one short of the end, so a name in last place, having no value, is passed over.
  // For "soak --receipts 500" argc is 3, and i = 1 returns "500".
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == "--" + name) return argv[i + 1];
  return otherwise;
}

Paths pathsFrom(int argc, char** argv) {
  return {option(argc, argv, "addin", BENCH_ADDIN), option(argc, argv, "emulator", BENCH_EMULATOR)};
}

Bench::Bench(const Paths& paths) {
  // A folder of our own, before the add-in's first export call reads it.
  char folder[] = "/tmp/zelvar-bench-XXXXXX";
  if (!mkdtemp(folder)) fail("no temporary folder");
  setenv("PROGRAMDATA", folder, 1);
  installation.programData = folder;
  installation.setDeviceLibrary(paths.emulator);
  setLog(false);
  std::string error;
  if (!emulator.load(paths.emulator, error)) fail(error);
  if (!library.load(paths.addin, error)) fail(error);
}

Bench::~Bench() {
  if (std::getenv("BENCH_KEEP")) return;
  // With an error_code, a filesystem error during removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(installation.programData, ignored);
}

std::string Bench::setLog(bool enabled) {
  const std::string path = installation.componentFolder() + "/bench.log";
  installation.setLog(path, enabled);
  return path;
}

void Bench::freshRegister(const std::string& taskTiming) {
  nlohmann::json config = nlohmann::json::parse(taskTiming);
  // Set after parsing, so kSerial replaces any serial given in taskTiming.
  config["serial"] = kSerial;
  if (emulator.reset(config.dump()) != 0) fail("the emulator refused " + config.dump());
  directHandle = emulator.openEntered("127.0.0.21");
  if (directHandle <= 0) fail("no connection to the emulator");
  if (emulator.runTask(directHandle, {"zelvar3_fremu_open_shift", true, "{\"user_name\":\"bench\"}"}) != 0)
    fail("the shift does not open");
  emulator.clearJournal();
}

}  // namespace bench
