// Test host: loads the add-in by path and drives it as the host does.
//   test_host [--quiet] <add-in>                          every slot, no device library
//   test_host [--quiet] --session <emulator> [--log P] <add-in>
//   test_host [--quiet] --no-library <missing path> <add-in>
//   test_host [--quiet] --receipt-day <emulator> <add-in>   receipts in one shift
//   test_host [--quiet] --shift-day <emulator> <add-in>     shift, cash, status, registration
//   test_host [--quiet] --no-com <emulator> <add-in>         no COM, a configuration in the current folder
//   test_host [--quiet] --hostile <emulator> <add-in>        crash cases of a hostile host
#include <cstdio>
#include <cstring>
#include <string>

#include "checks.h"
#include "host_kit/library.h"
#include "installation.h"
#include "scenarios.h"
#include "system.h"

int main(int argc, char** argv) {
  th::SessionOptions o;
  std::string mode = "slots";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quiet") o.verbose = false;
    else if ((a == "--session" || a == "--no-library" || a == "--no-com" || a == "--hostile") && i + 1 < argc) { mode = a.substr(2); o.emulator = argv[++i]; }
    else if (a == "--receipt-day" && i + 1 < argc) { mode = "receipt-day"; o.emulator = argv[++i]; }
    else if (a == "--shift-day" && i + 1 < argc) { mode = "shift-day"; o.emulator = argv[++i]; }
    else if (a == "--log" && i + 1 < argc) o.logPath = argv[++i];
    else o.addin = a;
  }
  if (o.addin.empty()) {
    std::fprintf(stderr, "usage: test_host [--quiet] [--session <emulator> [--log <path>] | --no-library <path>] <add-in>\n");
    return 2;
  }
  if (mode != "no-com") th::prepareProcess();
  th::Checks checks(o.verbose);
  if (mode == "no-com") {
    th::walkWithoutCom(o, checks);
  } else if (mode == "hostile") {
    th::walkHostile(o, checks);
  } else if (mode == "session") {
    th::walkSession(o, checks);
  } else if (mode == "shift-day") {
    th::walkShiftDay(o, checks);
  } else if (mode == "receipt-day") {
    th::walkReceiptDay(o, checks);
  } else if (mode == "no-library") {
    th::walkWithoutLibrary(o, checks);
  } else {
    // No device library configured: device methods answer 7.
    th::Installation{th::getEnvironment("PROGRAMDATA")}.setDeviceLibrary("");
    host_kit::Library lib;
    std::string error;
    if (!lib.load(th::nativePath(o.addin), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    th::walkSlots(lib, checks);
  }
  return checks.finish();
}
