// zelvar_console: a host in a terminal. It loads the add-in the way the host
// does and lets a person list its methods, call them by either name, and run
// scenarios of calls, against the emulator or the installed device library.
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "addin_session.h"
#include "device_control.h"
#include "library_config.h"
#include "output.h"
#include "runner.h"
#include "system.h"
#include "xml_layout.h"

namespace {

const char* const kUsage =
    "usage: zelvar_console [options] [list | call <method> [arguments...] | run <scenario file | ->]\n"
    "  list                      the add-in's methods: both names and their parameters\n"
    "  call <method> [args...]   one call by its English or Russian name\n"
    "  run <file>                a scenario: one call per line (- reads the standard input)\n"
    "  (no command)              calls typed at the prompt; .help there shows the syntax\n"
    "options:\n"
    "  --addin <file>            the add-in to load (default: %s beside this program)\n"
    "  --library emulator        the emulator %s beside this program (default)\n"
    "  --library installed       the library named by the device library's configuration file\n"
    "  --library <file>          that device library file\n"
    "  --serial <text>           the setting Serial (with the emulator: 0000000001 unless given)\n"
    "  --ip <text>               the setting Ipaddr (with the emulator: 127.0.0.1 unless given)\n"
    "  --lang en|ru              the add-in's language (SetLocale en_US or ru_RU), default en\n"
    "  --json                    one JSON object per line, for scripts\n"
    "  --keep-going              a scenario goes on after a failed call\n"
    "  --programdata <folder>    the program-data folder (Linux; Windows has its own)\n"
    "exit status: 0 every call succeeded, 1 a call failed, 2 an argument, file or name was wrong,\n"
    "             3 the add-in did not load, 4 the device library's configuration was not written\n";

struct Options {
  std::string addin, library = "emulator", serial, ip, lang = "en", programData, command;
  bool json = false, keepGoing = false, serialGiven = false, ipGiven = false;
  std::vector<std::string> rest;
};

void usage() { std::fprintf(stderr, kUsage, zc::kAddinFile, zc::kLibraryFile); }

// False for options it does not know or that lack their value.
bool parse(const std::vector<std::string>& args, Options& o, std::string& error) {
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) break;
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--json") o.json = true;
    else if (a == "--keep-going") o.keepGoing = true;
    else if (a == "--addin") { if (!value(o.addin)) return false; }
    else if (a == "--library") { if (!value(o.library)) return false; }
    else if (a == "--serial") { if (!value(o.serial)) return false; o.serialGiven = true; }
    else if (a == "--ip") { if (!value(o.ip)) return false; o.ipGiven = true; }
    else if (a == "--lang") { if (!value(o.lang)) return false; }
    else if (a == "--programdata") { if (!value(o.programData)) return false; }
    else if (a == "--help") { o.command = "help"; return true; }
    else { error = "unknown option " + a; return false; }
  }
  if (o.lang != "en" && o.lang != "ru") {
    error = "--lang takes en or ru";
    return false;
  }
  if (i < args.size()) o.command = args[i++];
  o.rest.assign(args.begin() + static_cast<long>(i), args.end());
  if (!o.command.empty() && o.command != "list" && o.command != "call" && o.command != "run") {
    error = "unknown command " + o.command;
    return false;
  }
  if ((o.command == "call" && o.rest.empty()) || (o.command == "run" && o.rest.size() != 1)) {
    error = o.command == "call" ? "call needs a method name" : "run needs one scenario file";
    return false;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

int main(int argc, char** argv) {
  zc::prepareProcess();
  Options o;
  std::string error;
  if (!parse(zc::arguments(argc, argv), o, error)) {
    std::fprintf(stderr, "zelvar_console: %s\n", error.c_str());
    usage();
    return 2;
  }
  if (o.command == "help") {
    usage();
    return 0;
  }
  const bool russian = o.lang == "ru";
  std::unique_ptr<zc::Output> out = o.json ? zc::jsonOutput() : zc::humanOutput(russian);
  if (!o.programData.empty() && !zc::setProgramDataFolder(o.programData)) {
    out->problem("--programdata: on Windows the add-in always uses the system's program-data folder");
    return 2;
  }

  // Which device library the add-in is to load, by the configuration file it reads.
  const std::string here = zc::programFolder();
  const std::string addin = o.addin.empty() ? here + zc::kAddinFile : zc::absolutePath(o.addin);
  const bool emulator = o.library == "emulator";
  std::string library = emulator ? here + zc::kLibraryFile
                        : o.library == "installed" ? std::string()
                                                   : zc::absolutePath(o.library);
  zc::LibraryConfig config;
  if (!library.empty()) {
    if (!zc::fileExists(library)) {
      out->problem("the device library " + library + " does not exist" +
                   (emulator ? " (--library names another one)" : ""));
      return 2;
    }
    if (!config.pointAt(library, error)) {
      out->problem(error);
      return 4;
    }
  } else {
    library = config.configuredLibrary();
  }

  zc::AddinSession session;
  if (!session.load(addin, error)) {
    config.restore();
    out->problem(error);
    return 3;
  }
  session.init();
  config.restore();  // the add-in has read it: load and Init are its only readers
  session.setLocale(russian ? "ru_RU" : "en_US");

  zc::DeviceControl device;
  device.bind(library);
  zc::Runner runner(session, *out, device, russian);
  {
    // The driver's description says whether the device library was bound.
    const zc::MethodInfo* describe = session.find("GetDescription");
    std::vector<zc::Argument> args(1);
    args[0].kind = zc::ParamKind::OutText;
    if (describe && o.command != "list") {
      const zc::CallResult r = session.call(*describe, args);
      const std::string description = r.outs.empty() ? std::string() : r.outs[0].text;
      if (zc::attributeOf(description, "LogIsEnabled") == "true")
        runner.watchLog(zc::attributeOf(description, "LogPath"));
      if (zc::attributeOf(description, "MainDriverInstalled") != "true")
        out->warning("the add-in did not load the device library" +
                     (library.empty() ? std::string(" (the configuration file " + config.file() + " names none)")
                                      : " " + library) +
                     ": device methods answer code 7");
    }
  }
  // The two settings, as the host gives them before Open.
  if (emulator && !o.serialGiven) o.serial = "0000000001";
  if (emulator && !o.ipGiven) o.ip = "127.0.0.1";
  if (o.command != "list") {
    std::string given;
    if ((emulator || o.serialGiven) && runner.setting("Serial", o.serial)) given += "Serial " + o.serial;
    if ((emulator || o.ipGiven) && runner.setting("Ipaddr", o.ip))
      given += (given.empty() ? "" : ", ") + std::string("Ipaddr ") + o.ip;
    if (!given.empty() && !o.json)
      out->echo((russian ? "# настройки переданы через УстановитьПараметр: " : "# settings given with SetParameter: ") +
                given);
  }

  runner.keepGoing = o.keepGoing;
  if (o.command == "list") {
    runner.list();
    return 0;
  }
  if (o.command == "call") {
    runner.context.baseFolder.clear();
    std::vector<std::string> words(o.rest.begin() + 1, o.rest.end());
    runner.call(o.rest[0], words);
    return runner.status();
  }
  if (o.command == "run" && o.rest[0] != "-") {
    std::string text;
    if (!zc::readFile(o.rest[0], text)) {
      out->problem("cannot read the scenario " + o.rest[0]);
      return 2;
    }
    // Windows editors often save a byte-order mark, or the ANSI code page.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (!zc::isUtf8(text)) {
      out->problem("the scenario " + o.rest[0] + " is not UTF-8 text: save it as UTF-8");
      return 2;
    }
    runner.context.baseFolder = folderOf(o.rest[0]);
    std::istringstream lines(text);
    runner.lines(lines, false);
  } else {
    runner.keepGoing = runner.keepGoing || o.command.empty();
    runner.lines(std::cin, o.command.empty() && zc::inputIsTerminal());
  }
  runner.finish();
  return runner.status();
}
