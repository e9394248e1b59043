// zelvar_console check: the register before its first sale, against the
// emulator configured as a healthy register and as one that must not sell
// yet. The emulator reads check-emulator.json, which each case writes first.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console_runner.h"

namespace {

using nlohmann::json;
// Seconds in a day. The drive's term used below is 3 * 365 * kDay, 94608000 seconds, with no leap
// day counted.
constexpr long long kDay = 24 * 60 * 60;

const std::string kConfig = ZC_CHECK_CONFIG;
// The state file goes beside the configuration. Either separator ends the folder part; without
// one, npos + 1 wraps to 0 and the bare file name is left.
const std::string kState = kConfig.substr(0, kConfig.find_last_of("\\/") + 1) + "check-state.json";

// The stream is a temporary, so the file is closed when the statement ends and a console started
// next reads it whole.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the whole file, so a key set by one case does not carry over into the next.
void configure(const json& config) { writeText(kConfig, config.dump()); }

// Ten characters and the end mark fit in the 16. The date is local, and the console's texts are
// expected to name the same local day.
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

// Lines that are not JSON, or are JSON without a "check" key, are passed over, so only the points
// are compared.
std::vector<Verdict> verdicts(const std::string& output) {
  std::vector<Verdict> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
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

void expectVerdicts(const ConsoleRun& run, const std::vector<Expected>& expected) {
  const std::vector<Verdict> got = verdicts(run.output);
  // The sizes must agree before the loop, which indexes both lists by i. A failed ASSERT leaves
  // only this function; the calling test goes on.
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
  // The default register has used one of the 30 registrations that the next test exhausts, hence
  // 29.
  expectVerdicts(run, {{"drive_expiry", true, "valid until " + localDate(now + 3 * 365 * kDay)},
                       {"registrations_left", true, "29 registrations left"},
                       {"waiting_documents", true, "no document waits for the data operator"},
                       {"clock", true, "the register's clock"},
                       {"taxation_systems", true, "taxation systems registered: general (0)"},
                       {"ffd_versions", true, "FFD versions: register 1.0.5, fiscal drive 1.1"},
                       {"drive_flags", true, "no error, failure or overflow"}});
  // For people: a verdict per line, and nothing printed on the register.
  const ConsoleRun human = runConsole({"check"});
  EXPECT_EQ(human.status, 0) << human.output;
  EXPECT_NE(human.output.find("  ok    29 registrations left on the fiscal drive\n"), std::string::npos)
      << human.output;
  EXPECT_NE(human.output.find("-- check: 7 of 7 points pass"), std::string::npos) << human.output;
  // The names of methods that print must not occur anywhere in the output, which shows that the
  // check asked the register without making it print.
  for (const char* printing : {"OpenShift", "PrintXReport", "ProcessCheck", "PrintTextDocument"})
    EXPECT_EQ(human.output.find(printing), std::string::npos) << printing;
}

TEST(ConsoleCheck, ADriveNearItsEndWithDocumentsWaitingFails) {
  const long long now = static_cast<long long>(std::time(nullptr));
  // The drive runs out in ten days and an hour; it has taken its last registration.
  const long long registered = now - 3 * 365 * kDay + 10 * kDay + 3600;
  // Documents kept by an earlier run would add to the two counted below.
  std::remove(kState.c_str());
  // The shift is made by one console process and checked by another; the state file carries its
  // documents across. With the data operator disconnected, both stay unsent.
  configure({{"ofd_connected", false}, {"registered_at", registered}, {"registrations", 30}, {"state_file", kState}});
  // A shift's opening and closing that never reached the data operator.
  writeText("unsent.scenario", "Open\nOpenShift \"\"\nCloseShift \"\"\nClose\n");
  const ConsoleRun day = runConsole({"run", "unsent.scenario"});
  ASSERT_EQ(day.status, 0) << day.output;

  const ConsoleRun run = runConsole({"--json", "check"});
  EXPECT_EQ(run.status, 1) << run.output;
  // The drive's end is registered + 3 * 365 days, that is now + 10 days + 1 hour. The spare hour
  // keeps the count of whole days at 10 while the consoles run.
  expectVerdicts(run, {{"drive_expiry", false, "runs out on " + localDate(registered + 3 * 365 * kDay) + ", in 10 days"},
                       {"registrations_left", false, "no registration is left"},
                       {"waiting_documents", false, "2 documents wait for the data operator, the oldest (No. 2) since"},
                       {"clock", true, "s apart"},
                       {"taxation_systems", true, "general (0)"},
                       {"ffd_versions", true, "register 1.0.5, fiscal drive 1.1"},
                       {"drive_flags", true, "no error"}});
  const ConsoleRun ru = runConsole({"--lang", "ru", "check"});
  EXPECT_EQ(ru.status, 1) << ru.output;
  EXPECT_NE(ru.output.find("  СБОЙ  срок действия ФН истекает " + localDate(registered + 3 * 365 * kDay) +
                           ", через 10 дн."),
            std::string::npos)
      << ru.output;
  // Expiry, registrations and waiting documents fail, so 7 - 3 = 4 points pass.
  EXPECT_NE(ru.output.find("-- проверка: в норме 4 из 7"), std::string::npos) << ru.output;
  std::remove(kState.c_str());
}

TEST(ConsoleCheck, ClockTaxationFfdAndFlagsFailTheirPoints) {
  // A clock six years back, no taxation system, a drive of an unknown FFD
  // code reporting a failure and an overflow.
  configure({{"time", 1600000000}, {"taxcode", 0}, {"ffd_version", 0}, {"fd_fail", true}, {"fd_overflow", true}});
  const ConsoleRun run = runConsole({"--json", "check"});
  EXPECT_EQ(run.status, 1) << run.output;
  // The drive counts from the register's own clock, so it ends at 1600000000 + 94608000 =
  // 1694608000. By that clock three years would remain; "ran out" shows that the end is compared
  // with the till's time.
  expectVerdicts(run, {{"drive_expiry", false, "ran out on " + localDate(1600000000 + 3 * 365 * kDay)},
                       {"registrations_left", true, "29 registrations left"},
                       {"waiting_documents", true, "no document waits"},
                       {"clock", false, "s off the till's"},
                       {"taxation_systems", false, "no taxation system is registered"},
                       {"ffd_versions", false, "register 1.0.5, fiscal drive unknown"},
                       {"drive_flags", false, "reports a failure, an overflow"}});
}

TEST(ConsoleCheck, TakesNoArgumentsAndNeedsTheDeviceOpen) {
  configure(json::object());
  const ConsoleRun extra = runConsole({"check", "now"});
  // Wrong use of the command ends with 2, apart from the 1 of a check whose points fail.
  EXPECT_EQ(extra.status, 2) << extra.output;
  EXPECT_NE(extra.output.find("check takes no arguments"), std::string::npos) << extra.output;
  // .check in a scenario of its own, before any Open.
  writeText("early.scenario", ".check\n");
  const ConsoleRun early = runConsole({"run", "early.scenario"});
  EXPECT_EQ(early.status, 2) << early.output;
  EXPECT_NE(early.output.find("early.scenario:1: .check needs the device open"), std::string::npos) << early.output;
}
