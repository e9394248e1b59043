// zelvar_console check: the register before its first sale, against the
// emulator configured as a healthy register and as one that must not sell
// yet. The emulator reads check-emulator.json, which each case writes first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console_runner.h"

namespace {

using nlohmann::json;
// In seconds. The expected expiry dates count three years as 3 * 365 days, 94608000 seconds, with
// no leap day.
constexpr long long kDay = 24 * 60 * 60;

const std::string kConfig = ZC_CHECK_CONFIG;
// The state file lies beside the configuration. In a path without a separator npos + 1 wraps to 0,
// and the empty prefix means the working directory. kConfig has to be defined first, since both
// are initialised in order of definition.
const std::string kState = kConfig.substr(0, kConfig.find_last_of("\\/") + 1) + "check-state.json";

// Binary mode keeps line ends as given on Windows, and the temporary stream closes at the end of
// the statement, so a console started next reads the complete file.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole configuration, so a setting of an earlier case does not carry over. Call it
// before the run that is to see it.
void configure(const json& config) { writeText(kConfig, config.dump()); }

// The date in the machine's own zone; its 10 characters and the closing NUL fit in the 16 bytes.
std::string localDate(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&t));
  return text;
}

struct Verdict {
  std::string id;
  bool pass;
  std::string text;
};

std::vector<Verdict> verdicts(const std::string& output) {
  std::vector<Verdict> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // The false turns exceptions off: a line that is not JSON comes back discarded and is passed
    // over, as is a record without "check". A record with "check" has to carry pass and text as
    // well.
    const json j = json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.contains("check")) out.push_back({j["check"], j["pass"], j["text"]});
  }
  return out;
}

// The points in their order, each with what its line must say.
struct Expected {
  const char* id;
  bool pass;
  std::string says;
};

// Compares by position, so the order of the points counts too. The ASSERT on the number keeps the
// loop inside both vectors, but it leaves just this function: the calling test goes on.
void expectVerdicts(const ConsoleRun& run, const std::vector<Expected>& expected) {
  const std::vector<Verdict> got = verdicts(run.output);
  ASSERT_EQ(got.size(), expected.size()) << run.output;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].id, expected[i].id);
    EXPECT_EQ(got[i].pass, expected[i].pass) << got[i].id << ": " << got[i].text;
    EXPECT_NE(got[i].text.find(expected[i].says), std::string::npos) << expected[i].says << "\n" << got[i].text;
  }
}

}  // namespace

TEST(ConsoleCheck, AHealthyRegisterPassesEveryPoint) {
  configure(json::object());  // registered now, the clock is the system's
  const long long now = static_cast<long long>(std::time(nullptr));
  const ConsoleRun run = runConsole({"--json", "check"});
  EXPECT_EQ(run.status, 0) << run.output;
  expectVerdicts(run, {{"drive_expiry", true, "valid until " + localDate(now + 3 * 365 * kDay)},
                       {"registrations_left", true, "29 registrations left"},
                       {"waiting_documents", true, "no document waits for the data operator"},
                       {"shift", true, "the shift is closed"},
                       {"clock", true, "the register's clock"},
                       {"taxation_systems", true, "taxation systems registered: general (0)"},
                       {"ffd_versions", true, "FFD versions: register 1.0.5, fiscal drive 1.1"},
                       {"drive_flags", true, "no error, failure or overflow"}});
  // For people: a verdict per line, and nothing printed on the register.
  const ConsoleRun human = runConsole({"check"});
  EXPECT_EQ(human.status, 0) << human.output;
  EXPECT_NE(human.output.find("  ok    29 registrations left on the fiscal drive\n"), std::string::npos)
      << human.output;
  EXPECT_NE(human.output.find("-- check: 8 of 8 points pass"), std::string::npos) << human.output;
  for (const char* printing : {"OpenShift", "PrintXReport", "ProcessCheck", "PrintTextDocument"})
    EXPECT_EQ(human.output.find(printing), std::string::npos) << printing;
}

TEST(ConsoleCheck, ADriveNearItsEndWithDocumentsWaitingFails) {
  const long long now = static_cast<long long>(std::time(nullptr));
  // The drive runs out in ten days and an hour; it has taken its last registration.
  const long long registered = now - 3 * 365 * kDay + 10 * kDay + 3600;
  // The spare hour in registered keeps the count of whole days left at 10 while the consoles run.
  // An old state file would bring in its own shifts and documents, so it goes first.
  std::remove(kState.c_str());
  configure({{"ofd_connected", false}, {"registered_at", registered}, {"registrations", 30}, {"state_file", kState}});
  // A shift's opening and closing that never reached the data operator.
  writeText("unsent.scenario", "Open\nOpenShift \"\"\nCloseShift \"\"\nClose\n");
  // The shift is opened and closed in a process of its own; state_file carries its two documents
  // over to the checks below.
  const ConsoleRun day = runConsole({"run", "unsent.scenario"});
  ASSERT_EQ(day.status, 0) << day.output;

  const ConsoleRun run = runConsole({"--json", "check"});
  EXPECT_EQ(run.status, 1) << run.output;
  // Expiry, registrations and waiting documents fail and the other five points pass: the 5 of 8
  // that the Russian run counts below.
  expectVerdicts(run, {{"drive_expiry", false, "runs out on " + localDate(registered + 3 * 365 * kDay) + ", in 10 days"},
                       {"registrations_left", false, "no registration is left"},
                       {"waiting_documents", false, "2 documents wait for the data operator, the oldest (No. 2) since"},
                       {"shift", true, "the shift is closed"},
                       {"clock", true, " apart"},
                       {"taxation_systems", true, "general (0)"},
                       {"ffd_versions", true, "register 1.0.5, fiscal drive 1.1"},
                       {"drive_flags", true, "no error"}});
  const ConsoleRun ru = runConsole({"--lang", "ru", "check"});
  EXPECT_EQ(ru.status, 1) << ru.output;
  EXPECT_NE(ru.output.find("  СБОЙ  срок действия ФН истекает " + localDate(registered + 3 * 365 * kDay) +
                           ", через 10 дней"),
            std::string::npos)
      << ru.output;
  EXPECT_NE(ru.output.find("-- проверка: в норме 5 из 8"), std::string::npos) << ru.output;
  std::remove(kState.c_str());
}

TEST(ConsoleCheck, ClockTaxationFfdAndFlagsFailTheirPoints) {
  // A clock six years back, no taxation system, a drive of an unknown FFD
  // code reporting a failure and an overflow.
  configure({{"time", 1600000000}, {"taxcode", 0}, {"ffd_version", 0}, {"fd_fail", true}, {"fd_overflow", true}});
  const ConsoleRun run = runConsole({"--json", "check"});
  EXPECT_EQ(run.status, 1) << run.output;
  // The register's clock stands at 1600000000 and, with no registered_at given, the drive's three
  // years run from there to 1694608000. That is ahead of the register's clock but behind the
  // till's, and the point goes by the till's.
  expectVerdicts(run, {{"drive_expiry", false, "ran out on " + localDate(1600000000 + 3 * 365 * kDay)},
                       {"registrations_left", true, "29 registrations left"},
                       {"waiting_documents", true, "no document waits"},
                       {"shift", true, "the shift is closed"},
                       {"clock", false, " off the till's"},
                       {"taxation_systems", false, "no taxation system is registered"},
                       {"ffd_versions", false, "register 1.0.5, fiscal drive unknown (code 0)"},
                       {"drive_flags", false, "reports a failure, an overflow"}});
}

// Status 2 is for a command that could not be carried out as typed, apart from the 1 that a
// failing point gives.
TEST(ConsoleCheck, TakesNoArgumentsAndNeedsTheDeviceOpen) {
  configure(json::object());
  const ConsoleRun extra = runConsole({"check", "now"});
  EXPECT_EQ(extra.status, 2) << extra.output;
  EXPECT_NE(extra.output.find("check takes no arguments"), std::string::npos) << extra.output;
  // .check in a scenario of its own, before any Open.
  writeText("early.scenario", ".check\n");
  const ConsoleRun early = runConsole({"run", "early.scenario"});
  EXPECT_EQ(early.status, 2) << early.output;
  EXPECT_NE(early.output.find("early.scenario:1: .check needs the device open"), std::string::npos) << early.output;
}

namespace {

// Gives a pointer into the vector, or null when no verdict has that id. The vector has to outlive
// the pointer, so callers keep it in a variable rather than pass the result of verdicts directly.
const Verdict* verdictOf(const std::vector<Verdict>& all, const std::string& id) {
  for (const Verdict& v : all)
    if (v.id == id) return &v;
  return nullptr;
}

// The device library's configuration file of the suite's program-data folder.
std::string libraryConfigPath() {
  // A std::string must not be made from null, hence the test; with the variable unset the path
  // starts at the separator.
  const std::string root = std::getenv("PROGRAMDATA") ? std::getenv("PROGRAMDATA") : "";
  const char sep = root.find('\\') != std::string::npos ? '\\' : '/';
  const std::string folder = root + sep + "Zelvar Engineering" + sep + "library";
  std::filesystem::create_directories(folder);
  return folder + sep + "config";
}

}  // namespace

TEST(ConsoleCheck, AShiftPastItsTwentyFourHoursFailsWithWhatToDo) {
  const long long now = static_cast<long long>(std::time(nullptr));
  std::remove(kState.c_str());
  writeText("shift.scenario", "Open\nOpenShift \"\"\nClose\n");
  // 25 hours is past the limit and 1 hour within it. The order matters: the Russian run after the
  // loop reads the state left by the last round, the shift open for 1 hour.
  for (const long long openedAgo : {25 * 3600LL, 3600LL}) {
    std::remove(kState.c_str());
    // The shift opens on the register's clock standing then; the register
    // keeps its clock in its state, which is moved on to now.
    configure({{"time", now - openedAgo}, {"state_file", kState}});
    ASSERT_EQ(runConsole({"run", "shift.scenario"}).status, 0);
    json state = json::parse(readText(kState), nullptr, false);
    // Stops here if a key is missing, since operator[] on a json that is not const would add it
    // instead of reporting it.
    ASSERT_TRUE(state.contains("register") && state["register"].contains("clock")) << state.dump();
    json& clock = state["register"]["clock"];
    // In the first round this moves the register's clock forward by 90000 seconds to about now
    // while the shift's opening stays put, so the shift is 25 hours old and the clock agrees with
    // the till's.
    clock["value"] = clock["value"].get<long long>() + openedAgo;
    writeText(kState, state.dump());
    const ConsoleRun run = runConsole({"--json", "check"});
    const std::vector<Verdict> got = verdicts(run.output);
    const Verdict* shift = verdictOf(got, "shift");
    ASSERT_NE(shift, nullptr) << run.output;
    if (openedAgo > 24 * 3600) {
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_FALSE(shift->pass);
      EXPECT_NE(shift->text.find("shift No. 1 has been open for more than 24 hours"), std::string::npos) << shift->text;
      EXPECT_NE(shift->text.find("close it (CloseShift) before the first sale"), std::string::npos) << shift->text;
    } else {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(shift->pass);
      EXPECT_NE(shift->text.find("shift No. 1 is open"), std::string::npos) << shift->text;
    }
  }
  const ConsoleRun ru = runConsole({"--lang", "ru", "check"});
  EXPECT_NE(ru.output.find("смена № 1 открыта"), std::string::npos) << ru.output;
  std::remove(kState.c_str());
}

// When Open fails every point is "not read" and one line names the likely cause.
TEST(ConsoleCheck, WhenOpenFailsEachPointIsNotReadAndTheCauseIsNamed) {
  const std::string console = ZC_CONSOLE;
  const size_t cut = console.find_last_of("\\/");
  // The add-in itself stands for a library that is not zelvar3: it binds nothing.
  const std::string notALibrary =
      console.substr(0, cut + 1) + (console[cut] == '\\' ? (sizeof(void*) == 4 ? "AddInZelvar.dll" : "AddInZelvar64.dll")
                                                         : "libAddInZelvar64.so");
  // A row holds the emulator's settings, the console's arguments, the library configuration if one
  // is needed, and a part of the cause to be printed. An empty emulator object leaves its
  // defaults.
  const struct {
    json emulator;
    std::vector<std::string> args;
    std::string libraryConfig;  // for --library installed
    std::string cause;
  } cases[] = {
      {{{"serial", "0000000002"}}, {}, "",
       "another register answers at 127.0.0.1, with serial number 0000000002, not 0000000001"},
      {{{"address", "10.1.2.3"}}, {}, "", "no register answers at 127.0.0.1"},
      {{{"address", "10.1.2.3"}}, {"--ip", ""}, "", "the register's address is empty"},
      {json::object(), {"--library", "installed", "--serial", "1", "--ip", "127.0.0.1"},
       "[library]\r\npath = " + console.substr(0, cut + 1) + "no-such-zelvar3\r\n", "no-such-zelvar3 is missing"},
      {json::object(), {"--library", "installed", "--serial", "1", "--ip", "127.0.0.1"}, "[library]\r\n",
       "no device library is configured"},
      {json::object(), {"--library", notALibrary, "--serial", "1", "--ip", "127.0.0.1"}, "",
       "could not be loaded or lacks a function the driver needs"},
  };
  for (const auto& c : cases) {
    configure(c.emulator);
    if (!c.libraryConfig.empty()) writeText(libraryConfigPath(), c.libraryConfig);
    std::vector<std::string> args = c.args;
    // Options come before the command, so --json goes to the front and check to the end.
    args.insert(args.begin(), "--json");
    args.push_back("check");
    const ConsoleRun run = runConsole(args);
    EXPECT_EQ(run.status, 1) << run.output;
    const std::vector<Verdict> got = verdicts(run.output);
    // A register that was not reached still gets its eight points, failed, rather than a shorter
    // list.
    ASSERT_EQ(got.size(), 8u) << run.output;
    for (const Verdict& v : got) {
      EXPECT_FALSE(v.pass) << v.id;
      EXPECT_NE(v.text.find("not read (the register was not reached)"), std::string::npos) << v.text;
    }
    // The cause comes in a record of its own, apart from the points. If none is printed the string
    // stays empty and the search below fails.
    std::string cause;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      const json j = json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.contains("cause")) cause = j["cause"];
    }
    EXPECT_NE(cause.find(c.cause), std::string::npos) << c.cause << "\n" << run.output;
    // Left in place, the file would reach later runs that use the installed library.
    if (!c.libraryConfig.empty()) std::remove(libraryConfigPath().c_str());
  }
  // For people, in Russian too: the points, the cause, the count.
  configure({{"serial", "0000000002"}});
  const ConsoleRun ru = runConsole({"--lang", "ru", "check"});
  EXPECT_EQ(ru.status, 1) << ru.output;
  EXPECT_NE(ru.output.find("  СБОЙ  смена: не прочитано (ККТ недоступна)"), std::string::npos) << ru.output;
  EXPECT_NE(ru.output.find("-- вероятная причина: по адресу 127.0.0.1 отвечает другая ККТ, с заводским номером 0000000002"),
            std::string::npos)
      << ru.output;
  EXPECT_NE(ru.output.find("-- проверка: в норме 0 из 8"), std::string::npos) << ru.output;
}

// The unit grows with the span: 61 minutes stays in minutes, 190 minutes reads 3 hours, 26 hours
// stays in hours and 72 hours reads 3 days. The Russian numbers cover the three plural forms, as
// in 21 день, 3 дня and 26 часов.
TEST(ConsoleCheck, SpansAndCountsSayTheirUnitsInBothLanguages) {
  const long long now = static_cast<long long>(std::time(nullptr));
  const struct {
    long long clockOff;  // the register's clock this far behind the till's
    const char* english;
    const char* russian;
  } cases[] = {
      {3 * 3600 + 600, "3 hours off the till's", "на 3 часа"},
      {26 * 3600, "26 hours off the till's", "на 26 часов"},
      {3 * 86400, "3 days off the till's", "на 3 дня"},
      {21 * 86400, "21 days off the till's", "на 21 день"},
      {61 * 60, "61 minutes off the till's", "на 61 минуту"},
  };
  for (const auto& c : cases) {
    configure({{"time", now - c.clockOff}});
    const ConsoleRun en = runConsole({"--json", "check"});
    const std::vector<Verdict> english = verdicts(en.output);
    const Verdict* clock = verdictOf(english, "clock");
    ASSERT_NE(clock, nullptr) << en.output;
    EXPECT_NE(clock->text.find(c.english), std::string::npos) << clock->text;
    // The language changes the text but not the id, so "clock" finds the point here too.
    const ConsoleRun ru = runConsole({"--lang", "ru", "--json", "check"});
    const std::vector<Verdict> russian = verdicts(ru.output);
    const Verdict* ruClock = verdictOf(russian, "clock");
    ASSERT_NE(ruClock, nullptr) << ru.output;
    EXPECT_NE(ruClock->text.find(c.russian), std::string::npos) << ruClock->text;
  }
}
