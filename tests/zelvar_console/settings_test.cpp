// The day at the till takes its settings from the console's command line:
// the register here answers only at 10.1.2.3 with the serial 0012345678
// (other-address.json), as a real register elsewhere than the emulator's
// default would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console_runner.h"

namespace {

struct Day {
  const char* scenario;
  const char* lang;
};
const Day kDays[] = {{"day-at-the-till.scenario", "en"}, {"day-at-the-till.ru.scenario", "ru"}};

std::vector<nlohmann::json> calls(const std::string& output) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.contains("call")) out.push_back(j);
  }
  return out;
}

ConsoleRun day(const Day& d, const std::vector<std::string>& settings) {
  std::vector<std::string> args{"--json", "--lang", d.lang};
  args.insert(args.end(), settings.begin(), settings.end());
  args.insert(args.end(), {"run", std::string(ZC_EXAMPLES) + d.scenario});
  return runConsole(args);
}

}  // namespace

TEST(ConsoleSettings, TheWholeDayReachesTheRegisterAtTheGivenAddress) {
  for (const Day& d : kDays) {
    const ConsoleRun run = day(d, {"--serial", "0012345678", "--ip", "10.1.2.3"});
    EXPECT_EQ(run.status, 0) << d.scenario << "\n" << run.output;
    const auto all = calls(run.output);
    ASSERT_FALSE(all.empty()) << run.output;
    std::vector<std::string> failed;
    bool closedShift = false;
    for (const auto& c : all) {
      if (!c.value("ok", false)) failed.push_back(c.value("call", std::string()));
      closedShift = closedShift || (c["call"] == "CloseShift" && c.value("ok", false));
    }
    EXPECT_TRUE(failed.empty()) << d.scenario << ": " << nlohmann::json(failed).dump();
    EXPECT_TRUE(closedShift) << d.scenario;
  }
}

TEST(ConsoleSettings, WithoutTheAddressOrTheSerialOpenFails) {
  struct Case {
    std::vector<std::string> settings;
    int code;  // the result code Open leaves
  };
  const Case cases[] = {
      {{"--serial", "0012345678"}, 5},                      // 127.0.0.1: no register answers there
      {{"--serial", "0012345678", "--ip", "10.1.2.4"}, 5},  // another address
      {{"--ip", "10.1.2.3"}, 2},                            // the emulator's default serial 0000000001
  };
  for (const Day& d : kDays)
    for (const Case& c : cases) {
      const ConsoleRun run = day(d, c.settings);
      EXPECT_EQ(run.status, 1) << run.output;
      const auto all = calls(run.output);
      ASSERT_FALSE(all.empty()) << run.output;
      // A scenario stops at its first failure: Open, right after the description.
      EXPECT_EQ(all.back()["call"], "Open") << run.output;
      EXPECT_EQ(all.back()["code"], c.code) << nlohmann::json(c.settings).dump() << "\n" << run.output;
    }
}
