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
#include "check_scenario.h"
#include "open_diagnosis.h"
#include "host_kit/emulator_control.h"
#include "host_kit/utf.h"
#include "library_config.h"
#include "output.h"
#include "replay.h"
#include "line_input.h"
#include "log_watch.h"
#include "runner.h"
#include "system.h"
#include "texts.h"
#include "xml_layout.h"
#include "zelvar_build_version.h"

namespace {

struct Options {
  std::string addin, library = "emulator", serial, ip, lang = "en", programData, html, log, command;
  bool json = false, keepGoing = false, yes = false, serialGiven = false, ipGiven = false;
  std::vector<std::string> rest;
};

void usage() {
  const std::string text = zc::say(zc::Say::Usage, {zc::kAddinFile, zc::kLibraryFile});
  zc::write(stderr, text);
}

// False for options it does not know or that lack their value.
bool parse(const std::vector<std::string>& args, Options& o, std::string& error) {
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) break;
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = zc::say(zc::Say::NeedsValue, {a});
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--json") o.json = true;
    else if (a == "--keep-going") o.keepGoing = true;
    else if (a == "--yes") o.yes = true;
    else if (a == "--html") { if (!value(o.html)) return false; }
    else if (a == "--addin") { if (!value(o.addin)) return false; }
    else if (a == "--library") { if (!value(o.library)) return false; }
    else if (a == "--serial") { if (!value(o.serial)) return false; o.serialGiven = true; }
    else if (a == "--ip") { if (!value(o.ip)) return false; o.ipGiven = true; }
    else if (a == "--lang") { if (!value(o.lang)) return false; }
    else if (a == "--programdata") { if (!value(o.programData)) return false; }
    else if (a == "--log") { if (!value(o.log)) return false; }
    else if (a == "--help") { o.command = "help"; return true; }
    else if (a == "--version") { o.command = "version"; return true; }
    else { error = zc::say(zc::Say::UnknownOption, {a}); return false; }
  }
  if (o.lang != "en" && o.lang != "ru") {
    error = zc::say(zc::Say::LangValue);
    return false;
  }
  if (i < args.size()) o.command = args[i++];
  o.rest.assign(args.begin() + static_cast<long>(i), args.end());
  if (!o.command.empty() && o.command != "list" && o.command != "call" && o.command != "run" &&
      o.command != "replay" && o.command != "check") {
    error = zc::say(zc::Say::UnknownCommand, {o.command});
    return false;
  }
  if (o.command == "replay" && o.rest.empty()) {
    error = "replay takes one or more log files";
    return false;
  }
  if (!o.log.empty() && o.command != "replay") {
    error = "--log is an option of replay";
    return false;
  }
  if ((o.command == "call" && o.rest.empty()) || (o.command == "run" && o.rest.size() != 1)) {
    error = zc::say(o.command == "call" ? zc::Say::CallNeedsMethod : zc::Say::RunNeedsFile);
    return false;
  }
  if (o.command == "check" && !o.rest.empty()) {
    error = zc::say(zc::Say::CheckTakesNothing);
    return false;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Messages about the command line itself already follow --lang.
bool asksForRussian(const std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "list" || args[i] == "call" || args[i] == "run" || args[i] == "replay" || args[i] == "check")
      break;  // options come before the command
    if (args[i] == "--lang") return args[i + 1] == "ru";
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  zc::prepareProcess();
  const std::vector<std::string> args = zc::arguments(argc, argv);
  zc::setRussian(asksForRussian(args));
  Options o;
  std::string error;
  if (!parse(args, o, error)) {
    zc::write(stderr, "zelvar_console: " + error + "\n");
    usage();
    return 2;
  }
  if (o.command == "help") {
    usage();
    return 0;
  }
  if (o.command == "version") {
    zc::write(stdout, "zelvar_console " ZELVAR_VERSION " (commit " ZELVAR_COMMIT ")\n");
    return 0;
  }
  const bool russian = o.lang == "ru";
  zc::setRussian(russian);
  std::unique_ptr<zc::Output> out = o.json ? zc::jsonOutput() : zc::humanOutput(russian);
  const std::string here = zc::programFolder();
  const std::string addin = o.addin.empty() ? here + zc::kAddinFile : zc::absolutePath(o.addin);
  // The replay keeps to a program-data folder of its own (inside the one
  // given, if any): it never touches the till's files.
  if (o.command == "replay") return zc::replayLogs(o.rest, addin, {o.programData, o.log});
  if (!o.programData.empty() && !zc::setProgramDataFolder(o.programData)) {
    out->problem(zc::say(zc::Say::ProgramDataWindows));
    return 2;
  }

  // Which device library the add-in is to load, by the configuration file it reads.
  const bool emulator = o.library == "emulator";
  std::string library = emulator ? here + zc::kLibraryFile
                        : o.library == "installed" ? std::string()
                                                   : zc::absolutePath(o.library);
  zc::LibraryConfig config;
  if (!library.empty()) {
    if (!zc::fileExists(library)) {
      out->problem(zc::say(zc::Say::NoLibrary, {library, emulator ? zc::say(zc::Say::AnotherLibrary) : ""}));
      return 2;
    }
    if (!config.pointAt(library, error)) {
      out->problem(error);
      return 4;
    }
  } else {
    library = config.configuredLibrary();
  }

  zc::LogWatch log;
  log.beforeLoad();
  zc::AddinSession session;
  if (!session.load(addin, error)) {
    config.restore();
    out->problem(error);
    return 3;
  }
  session.init();
  config.restore();  // the add-in has read it: load and Init are its only readers
  session.setLocale(russian ? "ru_RU" : "en_US");

  host_kit::EmulatorControl device;
  std::string notTheEmulator;  // a real device library has no control exports
  device.load(library, notTheEmulator);
  if (!emulator && device.bound()) out->echo(zc::say(zc::Say::LibraryIsEmulator, {library}));
  zc::Runner runner(session, *out, device, log);
  runner.library = library;
  {
    // The driver's description says whether the device library was bound.
    const zc::MethodInfo* describe = session.find("GetDescription");
    std::vector<zc::Argument> described(1);
    described[0].kind = zc::ParamKind::OutText;
    if (describe && o.command != "list") {
      const zc::CallResult r = session.call(*describe, described);
      const std::string description = r.outs.empty() ? std::string() : r.outs[0].text;
      if (zc::attributeOf(description, "LogIsEnabled") == "true") log.follow(zc::attributeOf(description, "LogPath"));
      if (zc::attributeOf(description, "MainDriverInstalled") != "true")
        out->warning(zc::say(zc::Say::LibraryNotLoaded,
                             {library.empty() ? zc::say(zc::Say::ConfigNamesNone, {config.file()}) : library}));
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
    if (!given.empty() && !o.json) out->echo(zc::say(zc::Say::SettingsGiven, {given}));
  }

  // A register that is not the emulator prints real fiscal documents: a person
  // at the terminal is asked once, a scenario needs --yes.
  const bool terminal = zc::inputIsTerminal();
  std::unique_ptr<zc::LineInput> typed = terminal ? zc::terminalInput() : zc::streamInput(std::cin);
  const bool fromTerminal = terminal && (o.command.empty() || o.command == "call");
  runner.guard = device.bound() || o.yes ? zc::FiscalGuard::Allowed
                 : fromTerminal         ? zc::FiscalGuard::Ask
                                        : zc::FiscalGuard::NeedsYes;
  if (fromTerminal) runner.answers = typed.get();

  runner.keepGoing = o.keepGoing;
  runner.runPage = o.html;
  if (o.command == "list") {
    runner.list();
    return 0;
  }
  if (o.command == "call") {
    runner.context.baseFolder.clear();
    std::vector<std::string> words(o.rest.begin() + 1, o.rest.end());
    runner.call(o.rest[0], words);
    runner.writeRunPage();
    return runner.status();
  }
  if (o.command == "check") {
    // Reads only: nothing it calls prints a document.
    std::istringstream lines(zc::kCheckScenario);
    runner.scenario(*zc::streamInput(lines), zc::kCheckScenarioName);
    if (runner.openFailed)
      runner.checkNotReached(zc::likelyCause({runner.openCode, o.ip, o.serial, library, config.file()}));
  } else if (o.command == "run" && o.rest[0] != "-") {
    std::string text;
    if (!zc::readFile(o.rest[0], text)) {
      out->problem(zc::say(zc::Say::CannotReadScenario, {o.rest[0]}));
      return 2;
    }
    // Windows editors often save a byte-order mark, or the ANSI code page.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (!host_kit::isUtf8(text)) {
      out->problem(zc::say(zc::Say::ScenarioNotUtf8, {o.rest[0]}));
      return 2;
    }
    runner.context.baseFolder = folderOf(o.rest[0]);
    std::istringstream lines(text);
    runner.scenario(*zc::streamInput(lines), o.rest[0]);
  } else if (o.command.empty() && terminal) {
    // A person saw every answer at the prompt: ending it is no failure.
    runner.prompt(*typed);
    runner.finish();
    return 0;
  } else {
    // The standard input as a scenario; without a command a person goes on after a failure.
    runner.keepGoing = runner.keepGoing || o.command.empty();
    runner.scenario(*typed, zc::say(zc::Say::StandardInput));
  }
  runner.finish();
  return runner.status();
}
