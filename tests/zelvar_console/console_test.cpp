// zelvar_console as a person uses it: through its command line, against the
// built add-in and the emulator beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "console_runner.h"

namespace {

// Binary mode keeps line ends and non-UTF-8 bytes as the test spells them. The temporary stream
// closes at the end of the statement, so the console started next finds the whole file.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty text, with no error. Tests that compare against a
// file therefore check separately that something was read.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Asks whether the path opens for reading, which is meant for files; the test that looks for a
// folder uses std::filesystem::exists.
bool exists(const std::string& path) { return std::ifstream(path).good(); }

// A log file's text; the log's .gz files unpacked, every member in order.
std::string logText(const std::string& path) {
  const std::string bytes = readText(path);
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1F || static_cast<unsigned char>(bytes[1]) != 0x8B)
    return bytes;
  std::string text;
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return text;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  char out[65536];
  for (int result = Z_OK; result == Z_OK || (result == Z_STREAM_END && stream.avail_in > 0);) {
    if (result == Z_STREAM_END) inflateReset(&stream);
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = sizeof out;
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(out, sizeof out - stream.avail_out);
  }
  inflateEnd(&stream);
  return text;
}

// The JSON objects of a --json run, one per line.
std::vector<nlohmann::json> records(const std::string& output) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // With exceptions turned off, a line that is not JSON gives a discarded value and is left out,
    // so plain text among the records does no harm.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) out.push_back(j);
  }
  return out;
}

// Records without a "call" key give the empty default and do not match. The order of the run is
// kept, so index 0 is the first call of that method.
std::vector<nlohmann::json> callsOf(const std::vector<nlohmann::json>& all, const std::string& method) {
  std::vector<nlohmann::json> out;
  for (const auto& j : all)
    if (j.value("call", std::string()) == method) out.push_back(j);
  return out;
}

// Counts code points of UTF-8 text by leaving out continuation bytes, those of the form 10xxxxxx.
// A Cyrillic letter takes two bytes and counts as one, which is what a limit on columns needs.
size_t characters(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

// A folder of the program-data folder, as the add-in builds its paths.
std::string makerFolder(const std::string& sub) {
  // The console inherits the test's environment, so both sides resolve the same folder. With
  // PROGRAMDATA unset the root is empty and the path begins with "/".
  const char* pd = std::getenv("PROGRAMDATA");
  const std::string root = pd ? pd : "";
  // The separator follows the one found in the root. The result ends with it, so callers append a
  // file name directly.
  const char sep = root.find('\\') != std::string::npos ? '\\' : '/';
  return root + sep + "Zelvar Engineering" + sep + sub + sep;
}

// The device library's configuration file, its folder made (a run of the console leaves none).
std::string libraryConfigPath() {
  std::filesystem::create_directories(makerFolder("library"));
  return makerFolder("library") + "config";
}

// Any device library without the emulator's control side stands for a real
// one: the add-in itself, beside the console, which binds nothing.
std::string notTheEmulator() {
  const std::string console = ZC_CONSOLE;
  // The separator in the console's own path tells Windows from the rest. There the pointer size of
  // the test picks the 32-bit or 64-bit name, so test and add-in have to be built for the same
  // width.
  const size_t cut = console.find_last_of("\\/");
  const bool windows = console[cut] == '\\';
  return console.substr(0, cut + 1) + (windows ? (sizeof(void*) == 4 ? "AddInZelvar.dll" : "AddInZelvar64.dll")
                                               : "libAddInZelvar64.so");
}

}  // namespace

TEST(ConsoleList, ShowsBothNamesCountsAndWhichParametersAPersonGives) {
  const ConsoleRun human = runConsole({"list"});
  EXPECT_EQ(human.status, 0) << human.output;
  for (const char* row : {"0  GetInterfaceRevision / ПолучитьРевизиюИнтерфейса   (0 parameters)",
                          "5  Open / Подключить   (1 parameter)",
                          "14 ProcessCheck / СформироватьЧек   (4 parameters)",
                          "23 GetLineLength / ПолучитьШиринуСтроки   (2 parameters)"})
    EXPECT_NE(human.output.find(row), std::string::npos) << row << "\n" << human.output;

  // The human list numbers the methods 0 to 23 and the JSON list keeps that order, which is why
  // index 14 is ProcessCheck here and row 14 above.
  const auto methods = records(runConsole({"--json", "list"}).output);
  ASSERT_EQ(methods.size(), 24u);
  const auto& check = methods[14];
  EXPECT_EQ(check["method"], "ProcessCheck");
  EXPECT_EQ(check["russian"], "СформироватьЧек");
  std::vector<std::string> directions;
  for (const auto& p : check["parameters"]) directions.push_back(p["direction"]);
  // A person gives only the two "in" parameters. The console supplies the "filled" one, shown as
  // false in ProcessCheck(zelvar1, false, x) further down, and receives the "out" one.
  EXPECT_EQ(directions, (std::vector<std::string>{"in", "filled", "in", "out"}));
}

// Whichever name is typed, the JSON record carries the English one in "call", so callsOf finds
// both runs under DeviceTest. Output arguments are keyed by their position, written as text: "0"
// is the first.
TEST(ConsoleCall, EnglishAndRussianNamesReachTheSameMethod) {
  const std::string expected = "Зельвар-К20 версия 3.1.12; зав.номер 0000000001";
  for (const char* name : {"DeviceTest", "ТестУстройства"}) {
    const auto all = records(runConsole({"--json", "call", name}).output);
    const auto calls = callsOf(all, "DeviceTest");
    ASSERT_EQ(calls.size(), 1u) << name;
    EXPECT_EQ(calls[0]["value"], true);
    EXPECT_EQ(calls[0]["out"]["0"], expected) << name;
    EXPECT_EQ(calls[0]["code"], 0);
  }
}

TEST(ConsoleCall, PrintsTheAnswerTheOutArgumentAndTheLastError) {
  // The status follows the call's answer: true ends with 0, while the false of the cash drawer
  // below ends with 1.
  const ConsoleRun run = runConsole({"call", "GetDescription"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("> GetDescription()\n  = true    no result code set by this call\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("MainDriverInstalled=\"true\""), std::string::npos) << run.output;

  // An id typed by hand goes to the add-in without an Open in this run; only a left-out id needs
  // an open device. The method was typed in English, yet the Russian output shows its Russian
  // name.
  const ConsoleRun ru = runConsole({"--lang", "ru", "call", "OpenCashDrawer", "zelvar7"});
  EXPECT_EQ(ru.status, 1) << ru.output;
  EXPECT_NE(ru.output.find("> ОткрытьДенежныйЯщик(zelvar7)\n  = false    код 4: Не поддерживается"),
            std::string::npos)
      << ru.output;
}

// Every row is a mistake that is caught with a message of its own. Status 2 stands for input that
// cannot be run, 3 for an add-in that does not load. Near misses get a suggestion, whether a
// letter is missing, changed, swapped or in the wrong case; "Zzzzzz" resembles nothing and is
// pointed to .list instead.
TEST(ConsoleCall, SaysClearlyWhatWasWrong) {
  writeText("not-utf8.xml", "<Document Text=\"\xCF\xF0\xE8\xE2\xE5\xF2\"/>");  // Windows-1251
  writeText("not-utf8.scenario", "\xD2\xE5\xF1\xF2\xD3\xF1\xF2\xF0\xEE\xE9\xF1\xF2\xE2\xE0\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"call", "Foo"}, 2, "the add-in has no method \"Foo\""},
      {{"call", "getdescription"}, 2, "did you mean GetDescription?"},
      {{"call", "Close", "zelvar1", "extra"}, 2, "Close takes 1 argument (device id), 2 given; usage: Close [device id]"},
      {{"call", "GetDescription", "x"}, 2, "GetDescription takes 0 arguments, 1 given"},
      {{"call", "Opn"}, 2, "no method \"Opn\"; did you mean Open?"},
      {{"call", "ProcesCheck"}, 2, "did you mean ProcessCheck?"},
      {{"call", "ТестУстройство"}, 2, "did you mean ТестУстройства?"},
      {{"call", "PrintXRepotr"}, 2, "did you mean PrintXReport?"},  // two letters swapped
      {{"call", "Zzzzzz"}, 2, "no method \"Zzzzzz\" (.list shows them)"},
      {{"call", "OperationFN", "zelvar1", "one", "@x.xml"}, 2, "must be a whole number, not \"one\""},
      {{"call", "CashInOutcome", "zelvar1", "", "12,50"}, 2, "must be a number with a decimal point"},
      {{"call", "PrintTextDocument", "zelvar1", "@missing.xml"}, 2, "cannot read the file missing.xml"},
      {{"call", "PrintTextDocument", "zelvar1", "@not-utf8.xml"}, 2, "is not UTF-8 text"},
      {{"call", "Close"}, 2, "no device is open yet, call Open first"},
      {{"--addin", "no-such-addin.so", "list"}, 3, "does not load"},
      {{"--library", "no-such-library.so", "list"}, 2, "does not exist"},
      {{"--colour", "list"}, 2, "unknown option --colour"},
      {{"run", "missing.scenario"}, 2, "cannot read the scenario missing.scenario"},
      {{"run", "not-utf8.scenario"}, 2, "is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    const ConsoleRun run = runConsole(c.args);
    // The first and last argument name the failing row, since the rows share one loop body.
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.back() << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.says << "\n" << run.output;
  }
}

// The project's version and the commit of the build, before or after other options.
TEST(ConsoleCommandLine, VersionNamesTheReleaseAndTheCommit) {
  const std::regex line("zelvar_console " ZC_PROJECT_VERSION R"((-dev\.\d+(\.snapshot)?)? \(commit [0-9a-f]{12}(-modified)?\)\r?\n)");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--lang", "ru", "--version"}, {"--json", "--version", "list"}}) {
    const ConsoleRun run = runConsole(args);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::regex_match(run.output, line)) << run.output;
  }
}

// The message repeats the method as it was typed: Отключить stays Russian and Close stays English,
// though both reach the same method and the sentence around them is Russian. The row for --colour
// stands twice because the error and the usage line are looked for separately.
TEST(ConsoleCall, UnderRussianHelpAndErrorsAreRussianAndNameTheMethodAsTyped) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"call", "Отключить", "zelvar1", "лишний"},
       "Отключить принимает 1 аргумент (идентификатор устройства), передано: 2; вызов: Отключить [идентификатор "
       "устройства]"},
      {{"call", "Close", "zelvar1", "лишний"}, "Close принимает 1 аргумент (идентификатор устройства), передано: 2"},
      {{"call", "ОперацияФН", "zelvar1", "один", "x"}, "аргумент 2 (операция: 1 регистрация, 2 изменение, 3 закрытие "
                                                       "архива): нужно целое число, а не \"один\""},
      {{"call", "ТестУстройство"}, "у компоненты нет метода \"ТестУстройство\"; может быть, ТестУстройства?"},
      {{"call", "Отключить"}, "устройство ещё не подключено, сначала вызовите Подключить"},
      {{"--colour", "list"}, "неизвестный ключ --colour"},
      {{"--colour", "list"}, "вызов: zelvar_console [ключи]"},
      {{"--help"}, "--yes                     разрешить вызовы, печатающие фискальные документы"},
  };
  for (const auto& c : cases) {
    // The language goes in front of the row's arguments, so that it also holds for rows whose
    // first word is already an error, such as --colour.
    std::vector<std::string> args{"--lang", "ru"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ConsoleRun run = runConsole(args);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.says << "\n" << run.output;
  }
  // .help is a console command, not a method, so it has to come from a scenario; "-" takes that
  // from the standard input.
  writeText("help.txt", ".help\n");
  const ConsoleRun help = runConsole({"--lang", "ru", "run", "-"}, "help.txt");
  EXPECT_NE(help.output.find("Каждая строка — один вызов"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("Команды: .list (методы)"), std::string::npos) << help.output;
}

// The numbers are chosen for the Russian forms: 1 and 21 take вызов, 2 takes вызова and 5 takes
// вызовов. English has just two forms, and there 21 goes with the plural, so 21 is the number that
// tells the two rules apart.
TEST(ConsoleOutput, CountsTakeTheRightPluralInBothLanguages) {
  // calls, then input problems: 1 and 2, 2 and 5, 5 and 1, 21 and 0.
  const struct {
    int calls, problems;
    const char* english;
    const char* russian;
  } cases[] = {
      {1, 2, "-- 1 call, 0 failed, 2 input problems", "-- 1 вызов, 0 неуспешных, 2 ошибки ввода"},
      {2, 5, "-- 2 calls, 0 failed, 5 input problems", "-- 2 вызова, 0 неуспешных, 5 ошибок ввода"},
      {5, 1, "-- 5 calls, 0 failed, 1 input problem", "-- 5 вызовов, 0 неуспешных, 1 ошибка ввода"},
      {21, 0, "-- 21 calls, 0 failed", "-- 21 вызов, 0 неуспешных"},
  };
  for (const auto& c : cases) {
    std::string text;
    // Calls come first and the unknown names after them. Without --keep-going the run would stop
    // at the first unknown name and count one problem at most.
    for (int i = 0; i < c.calls; ++i) text += "GetInterfaceRevision\n";
    for (int i = 0; i < c.problems; ++i) text += "NoSuchMethod\n";
    writeText("counts.scenario", text);
    EXPECT_NE(runConsole({"--keep-going", "run", "counts.scenario"}).output.find(c.english), std::string::npos)
        << c.english;
    const ConsoleRun ru = runConsole({"--lang", "ru", "--keep-going", "run", "counts.scenario"});
    EXPECT_NE(ru.output.find(c.russian), std::string::npos) << c.russian << "\n" << ru.output;
  }
  // The failed calls agree in number too: three give неуспешных here, and the single one below
  // gives неуспешный.
  writeText("failed.scenario", "Close zelvar98\nClose zelvar99\nClose zelvar97\n");
  EXPECT_NE(runConsole({"--lang", "ru", "--keep-going", "run", "failed.scenario"}).output.find(
                "-- 3 вызова, 3 неуспешных"),
            std::string::npos);
  // --lang counts wherever it stands among the options, also after one with a value.
  EXPECT_NE(runConsole({"--html", "counts.html", "--lang", "ru", "--keep-going", "run", "failed.scenario"})
                .output.find("-- 3 вызова, 3 неуспешных"),
            std::string::npos);
  // The error about --colour is already Russian, so the language is known before an unknown option
  // is reported.
  EXPECT_NE(runConsole({"--serial", "1", "--lang", "ru", "--colour"}).output.find("неизвестный ключ --colour"),
            std::string::npos);
  writeText("one-failed.scenario", "Close zelvar98\n");
  EXPECT_NE(runConsole({"--lang", "ru", "run", "one-failed.scenario"}).output.find("-- 1 вызов, 1 неуспешный"),
            std::string::npos);
  // Under Russian the two names change places, the Russian one first, and the word for parameters
  // takes three forms: 0 параметров, 1 параметр, 2 and 4 параметра.
  const ConsoleRun list = runConsole({"--lang", "ru", "list"});
  for (const char* row : {"0  ПолучитьРевизиюИнтерфейса / GetInterfaceRevision   (0 параметров)",
                          "5  Подключить / Open   (1 параметр)", "7  ТестУстройства / DeviceTest   (2 параметра)",
                          "14 СформироватьЧек / ProcessCheck   (4 параметра)"})
    EXPECT_NE(list.output.find(row), std::string::npos) << row << "\n" << list.output;
}

TEST(ConsoleScenario, StopsAtTheFirstFailureUnlessToldToGoOn) {
  writeText("stops.scenario",
            "\xEF\xBB\xBF# the wrong device id fails with code 3 (a byte-order mark before it)\r\n"
            "Open\n"
            "Close zelvar99\n"
            "DeviceTest\n");
  const ConsoleRun stopped = runConsole({"run", "stops.scenario"});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.output.find("code 3: Invalid Device ID"), std::string::npos) << stopped.output;
  EXPECT_NE(stopped.output.find("stops.scenario:3: Close failed: code 3"), std::string::npos) << stopped.output;
  EXPECT_NE(stopped.output.find("stops.scenario:3: warning: stopped at this line"), std::string::npos) << stopped.output;
  // The echo of a call begins with "> ", so its absence shows that DeviceTest was not made after
  // the failure.
  EXPECT_EQ(stopped.output.find("> DeviceTest()"), std::string::npos) << stopped.output;

  const ConsoleRun going = runConsole({"--keep-going", "run", "stops.scenario"});
  EXPECT_EQ(going.status, 1);
  EXPECT_NE(going.output.find("> DeviceTest()\n  = true"), std::string::npos) << going.output;
  // Open, Close and DeviceTest make three calls, of which Close with the wrong id fails.
  EXPECT_NE(going.output.find("-- 3 calls, 1 failed"), std::string::npos) << going.output;

  // Lines that cannot be run are named by file and line too, in JSON as "at".
  writeText("wrong.scenario", "Open\n\nOpn\n.tap\nClose \"zelvar1\n");
  const ConsoleRun wrong = runConsole({"--keep-going", "run", "wrong.scenario"});
  EXPECT_EQ(wrong.status, 2);
  for (const char* says : {"wrong.scenario:3: the add-in has no method \"Opn\"; did you mean Open?",
                           "wrong.scenario:4: unknown command .tap; did you mean .tape?",
                           "wrong.scenario:5: a double quote is not closed: Close \"zelvar1",
                           "-- 1 call, 0 failed, 3 input problems"})
    EXPECT_NE(wrong.output.find(says), std::string::npos) << says << "\n" << wrong.output;
  const auto errors = records(runConsole({"--json", "--keep-going", "run", "wrong.scenario"}).output);
  std::vector<std::string> at;
  for (const auto& j : errors)
    if (j.contains("error")) at.push_back(j.value("at", std::string()));
  // The same three places as above, in the order of the scenario; the call that ran adds no
  // "error" record.
  EXPECT_EQ(at, (std::vector<std::string>{"wrong.scenario:3", "wrong.scenario:4", "wrong.scenario:5"}));
  // A failed call is not an input problem: in JSON its record carries the line.
  const auto failed = records(runConsole({"--json", "--keep-going", "run", "stops.scenario"}).output);
  size_t errorRecords = 0;
  for (const auto& j : failed) errorRecords += j.contains("error");
  EXPECT_EQ(errorRecords, 0u);
  const auto close = callsOf(failed, "Close");
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0]["at"], "stops.scenario:3");
}

// GetLineLength is typed with no argument and gets the id that Open returned, while $id in Close
// stands for the same id. Both records must show the real id in the arguments, not the placeholder
// or a gap.
TEST(ConsoleScenario, TheOpenDeviceIdIsUsedWhenLeftOutAndArgumentsReachTheDevice) {
  writeText("device.scenario",
            "SetParameter Ipaddr \"127.0.0.1:5555\"\n"
            "Open\n"
            "GetLineLength\n"
            ".journal\n"
            "Close $id\n");
  const auto all = records(runConsole({"--json", "run", "device.scenario"}).output);
  const auto open = callsOf(all, "Open");
  ASSERT_EQ(open.size(), 1u);
  const std::string id = open[0]["out"]["0"];
  // rfind with position 0 tests for a prefix: only the word is fixed, and the number after it is
  // free.
  EXPECT_EQ(id.rfind("zelvar", 0), 0u);
  const auto length = callsOf(all, "GetLineLength");
  ASSERT_EQ(length.size(), 1u);
  EXPECT_EQ(length[0]["arguments"][0], id);
  // Position 0 is the device id that was filled in, so the length comes back at position 1.
  EXPECT_EQ(length[0]["out"]["1"], 48);  // the emulator's default line length
  const auto close = callsOf(all, "Close");
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0]["arguments"][0], id);
  EXPECT_EQ(close[0]["ok"], true);
  // The connection text went to the device library as it was typed.
  bool sawOpen = false;
  for (const auto& j : all)
    if (j.contains("journal"))
      for (const auto& e : j["journal"])
        if (e["export"] == "zelvar3_open") sawOpen = e["request"] == "127.0.0.1:5555";
  // Holds the result for the last zelvar3_open in the journal, and stays false if there was none.
  EXPECT_TRUE(sawOpen);
  // The summary is the last record of a JSON run.
  EXPECT_EQ(all.back()["summary"]["failed"], 0);
}

// The device takes money as whole ten-thousandths: 250.5 becomes 2505000 and -100.25 becomes
// 1002500. The sign is not sent with the amount; it chooses the document, kind 2 for cash put in
// and kind 3 for cash taken out.
TEST(ConsoleScenario, NumbersAndAmountsReachTheDeviceAsTyped) {
  writeText("amounts.scenario",
            "Open\nOpenShift \"\"\n"
            "CashInOutcome \"\" 250.5\n"
            "CashInOutcome \"\" -100.25\n"
            "OperationFN 3 <Parameters/>\n"
            ".journal\n");
  const auto all = records(runConsole({"--json", "--keep-going", "run", "amounts.scenario"}).output);
  // Only three exports are picked from the journal, in the order they were called, so the requests
  // of Open and OpenShift do not have to be spelled out.
  std::vector<std::string> requests;
  for (const auto& j : all)
    if (j.contains("journal"))
      for (const auto& e : j["journal"])
        if (e["export"] == "zelvar3_fremu_open_doc" || e["export"] == "zelvar3_fremu_close_doc" ||
            e["export"] == "zelvar3_fremu_close_archive")
          requests.push_back(e["request"]);
  EXPECT_EQ(requests, (std::vector<std::string>{"{\"doc_kind\":2,\"user_name\":\"\"}", "{\"cash\":2505000}",
                                                "{\"doc_kind\":3,\"user_name\":\"\"}", "{\"cash\":1002500}",
                                                "null"}));  // operation 3 closes the archive
}

// .log stands once after Open and once after DeviceTest. The first look must hold the lines from
// the add-in's start up to Open, the second only what DeviceTest added.
TEST(ConsoleScenario, ShowsWhatTheAddInLoggedFromItsLoadOnSinceTheLastLook) {
  const std::string folder = makerFolder("AddInZelvar");
  std::filesystem::create_directories(folder);
  const std::string file = folder + "console-test.log";
  // Removed so that the first of the two runs starts with no file and the second with the one the
  // first left.
  std::filesystem::remove(file);
  writeText(folder + "config", "[logs]\r\npath = " + file + "\r\nenabled = true\r\n");
  writeText("log.scenario", "Open\n.log\nDeviceTest\n.log\n");
  // Counts occurrences by searching again one character after each hit.
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // The second run appends to the first one's file: it shows only its own lines.
  for (int run = 0; run < 2; ++run) {
    std::vector<std::string> logs;
    for (const auto& j : records(runConsole({"--json", "run", "log.scenario"}).output))
      if (j.contains("log")) logs.push_back(j["log"]);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(count(logs[0], "log started"), 1u) << "the start-up lines, once\n" << logs[0];
    // Comparing positions proves the order: the start-up line stands before the first call.
    EXPECT_LT(logs[0].find("log started"), logs[0].find("call Open as func")) << logs[0];
    EXPECT_NE(logs[0].find("AddInZelvar::openDevice"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0].find("call DeviceTest as func"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("call DeviceTest as func"), std::string::npos) << logs[1];
    EXPECT_EQ(logs[1].find("call Open as func"), std::string::npos) << "only what is new\n" << logs[1];
  }
  // The folder is shared by the tests that log, so the configuration is taken away again once this
  // one is done.
  std::filesystem::remove(folder + "config");
}

TEST(ConsoleCall, ACallThatSetsNoResultCodeShowsNoneRatherThanTheLastCallsCode) {
  writeText("nocode.scenario", "Close zelvar99\nDoAdditionalAction Anything\nGetParameters\nGetLastError\n");
  // Close comes first on purpose: it leaves code 3 behind. The next two calls set no code, and a
  // console that simply asked for the last error would show them with that 3.
  const ConsoleRun run = runConsole({"--keep-going", "run", "nocode.scenario"});
  EXPECT_NE(run.output.find("> Close(zelvar99)\n  = false    code 3: Invalid Device ID"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("> DoAdditionalAction(Anything)\n  = false    no result code set by this call"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("> GetParameters()\n  = true    no result code set by this call"), std::string::npos)
      << run.output;
  // GetLastError still tells the code an earlier call left.
  EXPECT_NE(run.output.find("> GetLastError()\n  = 3    code 3: Invalid Device ID"), std::string::npos) << run.output;
  // Two kinds of false are kept apart. Here the add-in refused the call itself, so there is no
  // answer to show; DoAdditionalAction above was carried out and answered false.
  const ConsoleRun ru = runConsole({"--lang", "ru", "call", "НапечататьКопиюЧека", "zelvar1", "1"});
  EXPECT_NE(ru.output.find("= вызов отклонён (CallAsFunc ответил false)    этот вызов не устанавливает код результата"),
            std::string::npos)
      << ru.output;

  const auto all = records(runConsole({"--json", "--keep-going", "run", "nocode.scenario"}).output);
  const auto action = callsOf(all, "DoAdditionalAction");
  ASSERT_EQ(action.size(), 1u);
  // In JSON a missing code is null, not 0, which would read as success.
  EXPECT_TRUE(action[0]["code"].is_null());
  EXPECT_EQ(callsOf(all, "Close")[0]["code"], 3);
}

// A record's line without what changes from run to run: "<stamp> DEBUG
// [<thread>] [<context>@<line>] <message>" becomes "DEBUG [<context>]
// <message>", the device library's path "<library>", and the version and
// commit of the start record "<version>" and "<commit>". Lines of a message
// that spans lines stay as they are.
std::string withoutStamp(const std::string& line) {
  static const std::regex record(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (DEBUG) \[\d+\] \[([^@\]]*)@\d+\] (.*)$)");
  std::smatch m;
  if (!std::regex_match(line, m, record)) return line;
  std::string message = m[3];
  if (m[2] == "ZelvarIntf::load" && message.rfind("Search library in ", 0) == 0)
    message = "Search library in <library>";
  static const std::regex started(R"(^log started: AddInZelvar \d+\.\d+\.\d+(-dev\.\d+(\.snapshot)?)? \(commit ([0-9a-f]{12}(-modified)?|unknown)\)$)");
  if (std::regex_match(message, started)) message = "log started: AddInZelvar <version> (commit <commit>)";
  return m[1].str() + " [" + m[2].str() + "] " + message;
}

// Records the log gained after records.expected was made, each tested on its
// own: the record that ends each host call (ConsoleLogGrades), the call's
// arguments and the device library's answers (ConsoleReplay).
bool addedSinceExpected(const std::string& record) {
  static const std::regex callEnd(
      R"(^DEBUG \[AddInZelvar::CallAsFunc\] \w+: (true|false), (-?\d+ .*|no result code of its own), \d+ ms$)");
  static const std::regex argument(R"(^DEBUG \[AddInZelvar::CallAsFunc\] argument \d+ .*$)");
  return std::regex_match(record, callEnd) || std::regex_match(record, argument) ||
         record.rfind("DEBUG [ZelvarIntf::exchange] ", 0) == 0 ||
         record.rfind("DEBUG [AddInZelvar::AddInZelvar] buyers' personal data ", 0) == 0;
}

// Splits on \n and drops a \r before it, so logs written with either line end compare equal. Empty
// lines in between are kept, while a final line break adds none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// A day at the till (log-records/, a fixed copy of the example day) logs
// the same records in the same order as records.expected, time stamps,
// thread and source lines aside. It was made by the build whose answer
// records log each value as the host receives it (fiscal signs above 2^31
// unsigned, money in currency units, flags as true or false) and that reads
// the register's last fiscal document just after each document's opening
// and before each shift task and settlement report (Open reads none). The 64-bit builds' second
// record "Win32" is left out of both, and so are the records added since
// (addedSinceExpected).
TEST(ConsoleScenario, TheDayLogsTheSameRecordsInTheSameOrder) {
  const std::string folder = makerFolder("AddInZelvar");
  std::filesystem::create_directories(folder);
  const std::string log = folder + "day-records.log";
  // The add-in appends to an existing log, so a file from an earlier run would put its records in
  // front of this day's.
  std::filesystem::remove(log);
  // The buyer's e-mail as the records held it before it was masked.
  writeText(folder + "config",
            "[logs]\r\npath = " + log + "\r\nenabled = true\r\nmask_personal_data = false\r\n");
  const ConsoleRun run =
      runConsole({"--keep-going", "run", std::string(ZC_LOG_RECORDS) + "day-at-the-till.scenario"});
  // With --keep-going the whole day is run, and a single failed call would already make the status
  // 1.
  EXPECT_EQ(run.status, 0) << run.output;
  std::vector<std::string> got;
  // Both exclusions look at the line after withoutStamp has taken the changing parts out, the form
  // in which the records are compared.
  for (const std::string& line : lines(readText(log)))
    if (withoutStamp(line) != "DEBUG [AddInZelvar::AddInZelvar] Win32" && !addedSinceExpected(withoutStamp(line)))
      got.push_back(withoutStamp(line));
  const std::vector<std::string> expected =
      lines(readText(std::string(ZC_LOG_RECORDS) + "records.expected"));
  // A wrong path would read as an empty text; this tells that case from a log that really differs.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.size(), got.size());
  // Stops at the first record that differs, because one missing record shifts all those after it.
  // The sizes are only expected to agree, so that this place is still shown when they do not.
  for (std::size_t i = 0; i < std::min(expected.size(), got.size()); ++i)
    ASSERT_EQ(expected[i], got[i]) << "line " << i + 1;
}

// Console commands and both languages mix in one input. The Russian ПолучитьОшибку is echoed as
// GetLastError, and .quit ends the run with status 0 although a line follows it.
TEST(ConsoleScenario, ReadsCallsFromTheStandardInput) {
  writeText("typed.txt", "GetInterfaceRevision\n.echo typed\nПолучитьОшибку\n.quit\nGetDescription\n");
  const ConsoleRun run = runConsole({"run", "-"}, "typed.txt");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("> GetInterfaceRevision()\n  = 3001"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("typed\n> GetLastError()\n  = 0"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("> GetDescription()"), std::string::npos) << "nothing after .quit\n" << run.output;

  // Without a command the console is a shell: a person goes on after a failure.
  writeText("shell.txt", "Close zelvar5\nNoSuchMethod\nGetInterfaceRevision\n");
  const ConsoleRun shell = runConsole({}, "shell.txt");
  // Close fails, which alone gives 1, and NoSuchMethod cannot be run, which gives 2: the problem
  // with the input decides. The last line is still carried out, with no --keep-going given.
  EXPECT_EQ(shell.status, 2) << shell.output;
  EXPECT_NE(shell.output.find("code 3: Invalid Device ID"), std::string::npos) << shell.output;
  EXPECT_NE(shell.output.find("no method \"NoSuchMethod\""), std::string::npos) << shell.output;
  EXPECT_NE(shell.output.find("> GetInterfaceRevision()\n  = 3001"), std::string::npos) << shell.output;
}

// To lead the add-in to the emulator the console changes the library's configuration file for a
// while and keeps a copy beside it. Afterwards the file must hold the same bytes as before, line
// ends and comment included, and the copy must be gone.
TEST(ConsoleLibraryConfig, IsPutBackAsItWasAfterTheAddInReadIt) {
  const std::string config = libraryConfigPath();
  const std::string original = "; the shop's own\r\n[library]\r\npath = C:\\Zelvar\\zelvar3.dll\r\n";
  writeText(config, original);
  const ConsoleRun run = runConsole({"call", "DeviceTest"});
  EXPECT_EQ(run.status, 0) << run.output;  // the emulator answered, not the file's library
  EXPECT_EQ(readText(config), original);
  EXPECT_FALSE(exists(config + ".zelvar_console-saved"));

  // A run killed between the two writes left its copy: the next run puts it back.
  writeText(config + ".zelvar_console-saved", original);
  writeText(config, "[library]\r\npath = somewhere else\r\n");
  runConsole({"call", "GetInterfaceRevision"});
  EXPECT_EQ(readText(config), original);
  EXPECT_FALSE(exists(config + ".zelvar_console-saved"));
}

TEST(ConsoleLibraryConfig, InstalledUsesTheLibraryTheFileNamesAndLeavesTheFileAlone) {
  const std::string console = ZC_CONSOLE;
  const size_t cut = console.find_last_of("\\/");
  const bool windows = console[cut] == '\\';
  // The emulator lies beside the console under the name of the device library, so it can play the
  // installed one.
  const std::string emulator = console.substr(0, cut + 1) + (windows ? "zelvar3.dll" : "libzelvar3.so");
  const std::string config = libraryConfigPath();
  const std::string text = "[library]\r\npath = " + emulator + "\r\n";
  writeText(config, text);
  const ConsoleRun run =
      runConsole({"--library", "installed", "--serial", "0000000001", "--ip", "127.0.0.2", "call", "DeviceTest"});
  // The answer repeats the serial number and address from the options, which shows that they
  // reached the device through the add-in.
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Serial 0000000001, Ipaddr 127.0.0.2"), std::string::npos) << run.output;
  EXPECT_EQ(readText(config), text);
  // The installed library is the emulator: it says so, and a fiscal document needs no --yes.
  writeText("installed.scenario", "Open\nOpenShift \"\"\nCloseShift \"\"\n");
  const ConsoleRun day = runConsole(
      {"--library", "installed", "--serial", "0000000001", "--ip", "127.0.0.2", "run", "installed.scenario"});
  EXPECT_EQ(day.status, 0) << day.output;
  std::string said = day.output;
  // The console wraps long lines, and where this one breaks depends on the length of the path.
  // With line ends turned into blanks the sentence can be searched as a whole.
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("# the device library " + emulator +
                      " is the emulator: fiscal documents go to it without a question or --yes"),
            std::string::npos)
      << day.output;
  EXPECT_NE(day.output.find("> CloseShift(zelvar1, \"\")\n  = true"), std::string::npos) << day.output;

  // The console starts the call anyway and the add-in reports the failure, so this is a failed
  // call with status 1 and code 7, not an input problem with status 2.
  writeText(config, "[library]\r\n");  // names no library
  const ConsoleRun none = runConsole({"--library", "installed", "call", "DeviceTest"});
  EXPECT_EQ(none.status, 1) << none.output;
  EXPECT_NE(none.output.find("did not load the device library"), std::string::npos) << none.output;
  EXPECT_NE(none.output.find("code 7: Error loading driver library"), std::string::npos) << none.output;
}

TEST(ConsoleOutput, TheDayAtTheTillAndTheUsageFitInOneHundredColumns) {
  const ConsoleRun day = runConsole({"--keep-going", "run", ZC_EXAMPLES "day-at-the-till.scenario"});
  // These checks come before the widths are measured: a run that broke off early would print
  // little, and all of it would fit.
  ASSERT_NE(day.output.find("> CloseShift("), std::string::npos) << day.output;
  const ConsoleRun usage = runConsole({"--help"});
  ASSERT_NE(usage.output.find("--version"), std::string::npos) << usage.output;
  const ConsoleRun russian = runConsole({"--lang", "ru", "--help"});
  ASSERT_NE(russian.output.find("--version"), std::string::npos) << russian.output;
  // The width is counted in characters, not bytes. The Russian usage takes two bytes for each
  // Cyrillic letter and would go past 100 bytes long before 100 columns.
  for (const ConsoleRun* run : {&day, &usage, &russian}) {
    std::istringstream lines(run->output);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(characters(line), 100u) << line;
  }
}

// The same scenario is run twice, once for the exact text in JSON and once for the form laid out
// for people. Without their blanks and line ends the two must be equal, so the layout may neither
// drop nor add a visible character.
TEST(ConsoleOutput, TheLaidOutDocumentHoldsEveryCharacterOfTheOneTheAddInGave) {
  // A shift's closing document nests elements; the description has long values.
  writeText("shift.scenario", "Open\nOpenShift \"\"\nCloseShift \"\"\nGetDescription\n");
  const auto all = records(runConsole({"--json", "run", "shift.scenario"}).output);
  const ConsoleRun human = runConsole({"run", "shift.scenario"});
  for (const auto& [method, label] : {std::pair<std::string, std::string>{"CloseShift", "result XML:"},
                                      {"GetDescription", "driver description XML:"}}) {
    const auto calls = callsOf(all, method);
    ASSERT_EQ(calls.size(), 1u) << method;
    const std::string given = calls[0]["out"].begin().value();
    // The search for the label starts at the echo of the call, so a document printed by an earlier
    // call is not taken for this one.
    const size_t start = human.output.find("> " + method + "(");
    ASSERT_NE(start, std::string::npos) << human.output;
    std::istringstream lines(human.output.substr(human.output.find(label, start)));
    std::string line, laidOut;
    // The rest of the label's own line is not part of the document. The document's lines are those
    // that follow with at least four blanks in front; the first line with fewer ends it.
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("    ", 0) == 0) laidOut += line + "\n";
    // More than three lines show that the text was really laid out. Printed on one line it would
    // pass the comparison below just as well.
    EXPECT_GT(std::count(laidOut.begin(), laidOut.end(), '\n'), 3) << laidOut;
    // Only blanks and line ends differ.
    auto visible = [](const std::string& t) {
      std::string v;
      for (char c : t)
        if (c != ' ' && c != '\n' && c != '\r') v += c;
      return v;
    };
    EXPECT_EQ(visible(laidOut), visible(given)) << method;
  }
  // Nesting shows in the indent: eight blanks for the counters element and ten for the Parameters
  // inside it.
  EXPECT_NE(human.output.find("\n        <CountersOperationType1>\n          <Parameters CheckCount=\"0\""),
            std::string::npos)
      << human.output;
}

TEST(ConsoleGuard, ARealRegisterPrintsFiscalDocumentsFromAScenarioOnlyWithYes) {
  // The add-in as the device library: calls answer code 7.
  const std::string other = notTheEmulator();
  // The ids are typed out because no Open succeeds with this library. One printing method is named
  // in Russian and the other in English, to show that the guard knows both names and repeats the
  // one that was typed.
  writeText("fiscal.scenario", "DeviceTest\nGetLineLength zelvar1\nОткрытьСмену zelvar1 \"\"\nProcessCheck zelvar1 x\n");
  const ConsoleRun refused = runConsole({"--library", other, "--keep-going", "run", "fiscal.scenario"});
  // A refused document counts as input that cannot be run, hence 2, and not as a failed call.
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("> DeviceTest()"), std::string::npos) << "other calls are made\n" << refused.output;
  EXPECT_NE(refused.output.find("> GetLineLength(zelvar1)"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("fiscal.scenario:3: ОткрытьСмену prints a real fiscal document (the device library " +
                                other + " is not the emulator): give --yes"),
            std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("fiscal.scenario:4: ProcessCheck prints a real fiscal document"), std::string::npos)
      << refused.output;
  // Looked for under both names, since a call typed in Russian is echoed in English here. Neither
  // echo may appear: the calls must not have been made at all.
  EXPECT_EQ(refused.output.find("> ОткрытьСмену("), std::string::npos) << refused.output;
  EXPECT_EQ(refused.output.find("> OpenShift("), std::string::npos) << refused.output;
  EXPECT_EQ(refused.output.find("> ProcessCheck("), std::string::npos) << refused.output;

  const ConsoleRun allowed = runConsole({"--library", other, "--yes", "--keep-going", "run", "fiscal.scenario"});
  // With --yes the calls do go out, and then fail with code 7 because the library is no real one.
  // The echo of the call is the proof, not its success.
  EXPECT_NE(allowed.output.find("> OpenShift(zelvar1, \"\")\n  = false    code 7"), std::string::npos) << allowed.output;
  EXPECT_NE(allowed.output.find("> ProcessCheck(zelvar1, false, x)"), std::string::npos) << allowed.output;
  EXPECT_EQ(allowed.output.find("prints a real fiscal document"), std::string::npos) << allowed.output;

  // The emulator needs no --yes.
  writeText("emulated.scenario", "Open\nOpenShift \"\"\n");
  // Without --keep-going a refused OpenShift would stop the run and end it with 2.
  EXPECT_EQ(runConsole({"run", "emulated.scenario"}).status, 0);
}

TEST(ConsoleScenario, TheRegisterRestartsAndGoesOffTheNetworkOnRequest) {
  // DeviceTest is called once while the register is off the network and once after it is back, so
  // the same call has to fail and then succeed. The .offline line with a wrong word is a problem
  // of the input and changes nothing.
  writeText("outage.scenario",
            ".restart\n"
            ".offline on\n"
            "DeviceTest\n"
            ".offline off\n"
            "DeviceTest\n"
            ".offline maybe\n"
            ".journal\n");
  const ConsoleRun human = runConsole({"--keep-going", "run", "outage.scenario"});
  for (const char* says : {"the register restarted: its connections are gone, its shift and documents stay",
                           "the register is off the network: it does not answer",
                           "> DeviceTest()\n  = false    code 5", "the register is on the network again",
                           "> DeviceTest()\n  = true", "outage.scenario:6: .offline takes on or off"})
    EXPECT_NE(human.output.find(says), std::string::npos) << says << "\n" << human.output;

  // The journal shows both as events among the calls, in order.
  const auto all = records(runConsole({"--json", "--keep-going", "run", "outage.scenario"}).output);
  std::vector<std::string> seen;
  for (const auto& j : all)
    if (j.contains("journal"))
      for (const auto& e : j["journal"]) seen.push_back(e["export"].get<std::string>() + " " + std::to_string(e["result"].get<int>()));
  // The first DeviceTest tries zelvar3_open while the register is offline and gets 0, no
  // connection, so no close follows. The second gets 1 and closes it again. ".offline maybe"
  // leaves no entry, as it does not reach the emulator.
  EXPECT_EQ(seen, (std::vector<std::string>{"zelvar3_version 0", "zelvar3emu_restart 0", "zelvar3emu_offline 0", "zelvar3_open 0",
                                            "zelvar3emu_offline 0", "zelvar3_open 1", "zelvar3_close 0"}));

  // A device library that is not the emulator has neither.
  const std::string other = notTheEmulator();
  writeText("real.scenario", ".restart\n.offline on\n");
  const ConsoleRun real = runConsole({"--library", other, "--keep-going", "run", "real.scenario"});
  for (const char* line : {"real.scenario:1: the device library is not the emulator: it cannot restart",
                           "real.scenario:2: the device library is not the emulator: it cannot restart"})
    EXPECT_NE(real.output.find(line), std::string::npos) << line << "\n" << real.output;
}

// The technician's cancel voids the document the register holds open,
// whoever opened it: here a receipt whose own cancel was lost. It needs the
// device open, says when nothing was open, and a real register's from a
// scenario only with --yes.
TEST(ConsoleScenario, TheTechniciansCancelVoidsTheRegistersOpenDocument) {
  writeText("cancel.scenario",
            ".cancel\n"
            "Open\n"
            "OpenShift @" + std::string(ZC_EXAMPLES) + "cashier.xml\n"
            ".fault {\"export\":\"zelvar3_fremu_close_doc\",\"call\":1,\"result\":-3}\n"
            ".fault {\"export\":\"zelvar3_fremu_cancel_doc\",\"call\":1,\"result\":-3}\n"
            "ProcessCheck @" + std::string(ZC_EXAMPLES) + "sale.xml\n"
            ".cancel\n"
            ".cancel\n"
            "ProcessCheck @" + std::string(ZC_EXAMPLES) + "sale.xml\n");
  const ConsoleRun run = runConsole({"--keep-going", "run", "cancel.scenario"});
  for (const char* says : {"cancel.scenario:1: .cancel needs the device open: Open it first",
                           "the register's open document was cancelled", "the register holds no document open"})
    EXPECT_NE(run.output.find(says), std::string::npos) << says << "\n" << run.output;
  const std::size_t second = run.output.rfind("> ProcessCheck(");
  ASSERT_NE(second, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("= true", second), std::string::npos) << run.output;
  EXPECT_LT(run.output.find("the register's open document was cancelled"),
            run.output.find("the register holds no document open"));

  const std::string other = notTheEmulator();
  writeText("real-cancel.scenario", "Open\n.cancel\n");
  const ConsoleRun real = runConsole({"--library", other, "--keep-going", "run", "real-cancel.scenario"});
  EXPECT_NE(real.output.find(".cancel voids the register's open document (the device library " + other +
                             " is not the emulator): give --yes"),
            std::string::npos)
      << real.output;
}

// Every host call ends with one record: method, true or false, code and its
// English text, milliseconds. A call that ends false grades its records:
// WARN for a refusal (a receipt while the shift is closed, 15), ERROR for the
// others (a device id that is not the open one, 3), the call's own records
// included where no device call came between.
TEST(ConsoleLogGrades, RefusalsWarnOtherFailuresAreErrors) {
  const std::string folder = makerFolder("AddInZelvar");
  std::filesystem::create_directories(folder);
  const std::string log = folder + "grades.log";
  std::filesystem::remove(log);
  writeText(folder + "config", "[logs]\r\npath = " + log + "\r\nenabled = true\r\n");
  writeText("grades.scenario", std::string("Open\nProcessCheck $id @") + ZC_EXAMPLES +
                                   "sale.xml\nClose zelvar99\nPrintCheckCopy $id 1\nClose $id\n");
  const ConsoleRun run = runConsole({"--keep-going", "run", "grades.scenario"});
  EXPECT_EQ(run.status, 1) << run.output;

  static const std::regex record(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (DEBUG|WARN |ERROR) \[\d+\] \[([^@\]]*)@\d+\] (.*)$)");
  std::vector<std::string> ends, closeRecords;
  bool inWrongClose = false;
  for (const std::string& line : lines(readText(log))) {
    std::smatch m;
    if (!std::regex_match(line, m, record)) continue;
    const std::string severity = m[1], context = m[2], message = m[3];
    const bool afterTheReceipt = !ends.empty() && ends.back().find("ProcessCheck") != std::string::npos;
    if (context == "AddInZelvar::CallAsFunc" && message == "call Close as func" && afterTheReceipt)
      inWrongClose = true;
    static const std::regex end(R"(^(\w+: (true|false), (-?\d+ [^,]*|no result code of its own)), \d+ ms$)");
    std::smatch e;
    const bool isEnd = context == "AddInZelvar::CallAsFunc" && std::regex_match(message, e, end);
    if (inWrongClose) closeRecords.push_back(severity + " " + (isEnd ? e[1].str() : message));
    if (isEnd) {
      if (e[1].str().rfind("GetLastError: ", 0) != 0) ends.push_back(severity + " " + e[1].str());
      inWrongClose = false;
    }
  }
  const std::vector<std::string> expected = {
      "DEBUG GetDescription: true, no result code of its own",
      "DEBUG SetParameter: true, no result code of its own",
      "DEBUG SetParameter: true, no result code of its own",
      "DEBUG Open: true, 0 No error",
      "WARN  ProcessCheck: false, 15 Shift is already closed",
      "ERROR Close: false, 3 Invalid Device ID",
      // Neither the code of the Close before it nor its grade.
      "WARN  PrintCheckCopy: false, no result code of its own",
      "DEBUG Close: true, 0 No error",
  };
  // The console's own GetLastError after each call is left out.
  EXPECT_EQ(ends, expected) << readText(log);
  EXPECT_EQ(closeRecords, (std::vector<std::string>{"ERROR call Close as func", "ERROR argument 0 text zelvar99",
                                                    "ERROR Close: false, 3 Invalid Device ID"}))
      << readText(log);
  // The register's refusal itself, the answer after the receipt's last device call, carries the grade.
  EXPECT_TRUE(std::regex_search(readText(log), std::regex(R"(WARN  \[\d+\] \[ZelvarIntf::exchange@\d+\] zelvar3_fremu_query 0 \d+ =\{"extended":114,"response":3\})")))
      << readText(log);
}

// A day of 400 receipts with buyers' contacts, the log bounded to three files
// of 1 MB: at most three files, none past 1.1 MB, the day's last records in
// AddInZelvar.log, and no buyer's e-mail, phone, name or INN in any of them,
// only their masked forms (in whichever file the roll left the receipts: the
// newest may hold only the day's end).
TEST(ConsoleLogDay, FourHundredReceiptsInThreeFilesWithoutTheBuyersData) {
  const std::string folder = makerFolder("AddInZelvar");
  std::filesystem::create_directories(folder);
  const std::string log = folder + "AddInZelvar.log";
  for (const char* name : {"AddInZelvar.log", "AddInZelvar.1.log", "AddInZelvar.2.log", "AddInZelvar.3.log",
                           "AddInZelvar.2.log.gz", "AddInZelvar.3.log.gz"})
    std::filesystem::remove(folder + name);
  writeText(folder + "config", "[logs]\r\npath = " + log + "\r\nenabled = true\r\nmax_size_mb = 1\r\nmax_files = 3\r\n");
  std::string sale = readText(std::string(ZC_EXAMPLES) + "sale.xml");
  const std::string email = "CustomerEmail=\"buyer@example.com\"";
  ASSERT_NE(sale.find(email), std::string::npos);
  sale.replace(sale.find(email), email.size(),
               email + " CustomerPhone=\"+7 912 345-67-89\" CustomerInfo=\"Петров Пётр Петрович\" CustomerINN=\"500100732259\"");
  writeText("buyer-sale.xml", sale);
  std::string scenario = std::string("Open\nOpenShift $id @") + ZC_EXAMPLES + "cashier.xml\n";
  for (int i = 0; i < 400; ++i) scenario += "ProcessCheck $id @buyer-sale.xml\n";
  scenario += std::string("CloseShift $id @") + ZC_EXAMPLES + "cashier.xml\nClose $id\n";
  writeText("day-of-400.scenario", scenario);
  const ConsoleRun run = runConsole({"run", "day-of-400.scenario"});
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);

  EXPECT_FALSE(exists(folder + "AddInZelvar.3.log.gz"));
  EXPECT_FALSE(exists(folder + "AddInZelvar.2.log"));
  std::string all;
  for (const char* name : {"AddInZelvar.2.log.gz", "AddInZelvar.1.log", "AddInZelvar.log"}) {
    ASSERT_TRUE(exists(folder + name)) << name << ": the day passed 3 MB, so the log rolled over three times";
    const auto size = std::filesystem::file_size(folder + name);
    EXPECT_LE(size, 1100000u) << name;
    std::printf("%s: %llu bytes\n", name, static_cast<unsigned long long>(size));
    all += logText(folder + name);
  }
  EXPECT_EQ(all.find("call Open as func"), all.rfind("call Open as func")) << "the whole day, once";
  EXPECT_NE(all.find("call Open as func"), std::string::npos) << "the whole day is kept";
  const std::string newest = readText(log);
  EXPECT_NE(newest.find("CloseShift: true, 0 No error"), std::string::npos);
  EXPECT_NE(newest.find("Close: true, 0 No error"), std::string::npos);
  for (const char* clear : {"buyer@example.com", "912 345-67-89", "79123456789", "Петров", "Пётр", "500100732259"})
    EXPECT_EQ(all.find(clear), std::string::npos) << clear;
  for (const char* masked : {"CustomerEmail=\"b***@example.com\"", "CustomerPhone=\"***6789\"",
                             "CustomerInfo=\"П. П. П.\"", "CustomerINN=\"***2259\""})
    EXPECT_NE(all.find(masked), std::string::npos) << masked;
}

namespace {

// Runs a scenario with the log at `name` in the component folder (the
// configuration's further lines after it) and gives the log's path.
std::string dayWithLog(const std::string& scenario, const std::string& name, const std::string& more = "") {
  const std::string folder = makerFolder("AddInZelvar");
  std::filesystem::create_directories(folder);
  const std::string log = folder + name;
  for (int n = 0; n < 10; ++n) {
    std::string numbered = log;
    if (n > 0) numbered.insert(numbered.rfind('.'), "." + std::to_string(n));
    std::filesystem::remove(numbered);
    std::filesystem::remove(numbered + ".gz");
  }
  writeText(folder + "config", "[logs]\r\npath = " + log + "\r\nenabled = true\r\n" + more);
  runConsole({"--keep-going", "run", scenario});
  // The replay's own calls go to another file, so that the day's stays as it was.
  writeText(folder + "config", "[logs]\r\npath = " + folder + "replays.log\r\nenabled = true\r\n");
  return log;
}

// "N. Method: logged <value> <code> <text> | replayed <value> <code> <text>[  DIFFERS]" lines.
std::vector<std::string> replayLines(const std::string& output) {
  std::vector<std::string> out;
  for (const std::string& line : lines(output))
    if (line.find(": logged ") != std::string::npos) out.push_back(line);
  return out;
}

}  // namespace

// The demo day replayed from its log, in either layout: every call the same.
TEST(ConsoleReplay, TheDemoDayReplaysWithoutADifference) {
  // Only the extension differs between the two runs, and it is what chooses the layout of the log.
  for (const char* name : {"demo-day.log", "demo-day.csv"}) {
    const std::string log = dayWithLog(ZC_EXAMPLES "day-at-the-till.scenario", name);
    const ConsoleRun replay = runConsole({"replay", log});
    EXPECT_EQ(replay.status, 0) << name << "\n" << replay.output;
    const std::vector<std::string> calls = replayLines(replay.output);
    // The number of calls is checked beside the differences: a replay that read no call from the
    // log would find nothing different either.
    EXPECT_EQ(calls.size(), 34u) << replay.output;
    EXPECT_NE(replay.output.find("34 calls, 0 differ"), std::string::npos) << replay.output;
    for (const char* line : {"9. Open: logged true 0 No error | replayed true 0 No error",
                             "17. ProcessCheck: logged true 0 No error | replayed true 0 No error",
                             "31. CloseShift: logged true 0 No error | replayed true 0 No error"})
      EXPECT_NE(replay.output.find(line), std::string::npos) << line << "\n" << replay.output;
  }
}

// A day whose receipt lost the close's answer (the emulator's fault): the
// same codes again, from the log alone.
TEST(ConsoleReplay, ALostAnswerReplaysTheSameCodes) {
  std::string scenario = readText(ZC_EXAMPLES "day-at-the-till.scenario");
  const std::string sale = "ProcessCheck $id @sale.xml\n";
  ASSERT_NE(scenario.find(sale), std::string::npos);
  scenario.insert(scenario.find(sale), ".fault {\"export\":\"zelvar3_fremu_close_doc\",\"call\":1,\"text\":\"lost\"}\n");
  // The scenario and its files beside the test, not in the sources.
  const std::string folder = ZC_EXAMPLES;
  for (const char* file : {"cashier.xml", "sale.xml", "sale-return.xml", "correction.xml", "text-document.xml"})
    writeText(file, readText(folder + file));
  writeText("lost-answer.scenario", scenario);
  const std::string log = dayWithLog("lost-answer.scenario", "lost-answer.log");
  EXPECT_NE(readText(log).find("ProcessCheck: false, 1 Protocol error"), std::string::npos) << "the fault lost the answer";
  // The lost answer decided the call; the cancel and the reads after it are
  // routine: the graded records are the lost answer, named again, and the end.
  static const std::regex gradedRecord(R"(^[-\d]+ [:.\d]+ (WARN |ERROR) \[\d+\] \[([^@\]]*)@\d+\] (.*?)(, \d+ ms)?$)");
  std::vector<std::string> graded;
  for (const std::string& line : lines(readText(log))) {
    std::smatch m;
    if (std::regex_match(line, m, gradedRecord)) graded.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
  }
  EXPECT_EQ(graded, (std::vector<std::string>{
                        "ERROR AddInZelvar::CallAsFunc failed on the answer: zelvar3_fremu_close_doc 0 0 =lost",
                        "ERROR AddInZelvar::CallAsFunc ProcessCheck: false, 1 Protocol error"}))
      << readText(log);

  const ConsoleRun replay = runConsole({"replay", log});
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("17. ProcessCheck: logged false 1 Protocol error | replayed false 1 Protocol error"),
            std::string::npos)
      << replay.output;
  EXPECT_NE(replay.output.find("34 calls, 0 differ"), std::string::npos) << replay.output;
}

// An answer that is not the one the driver got: the replay says so, and ends 1.
TEST(ConsoleReplay, AnotherAnswerIsADifference) {
  const std::string log = dayWithLog(ZC_EXAMPLES "day-at-the-till.scenario", "changed-answer.log");
  std::string text = readText(log);
  // The first receipt's close: its final poll answer becomes the register's refusal.
  const std::size_t close = text.find("] zelvar3_fremu_close_doc ", text.find("call ProcessCheck as func"));
  ASSERT_NE(close, std::string::npos);
  const std::size_t query = text.find("] zelvar3_fremu_query 0 ", close);
  ASSERT_NE(query, std::string::npos);
  // 24 is the length of "] zelvar3_fremu_query 0 ", so the search begins after the marker just
  // found.
  const std::size_t answer = text.find(" =", query + 24);
  // The answer starts two characters on, after " =", and runs to the end of the line. Only that
  // stretch is replaced, so the rest of the record stays readable for the replay.
  text.replace(answer + 2, text.find('\n', answer) - answer - 2, "{\"extended\":114,\"response\":3}");
  writeText(log, text);
  const ConsoleRun replay = runConsole({"replay", log});
  EXPECT_EQ(replay.status, 1) << replay.output;
  bool flagged = false;
  // The changed answer turns the receipt into a refusal with code 15, while the log still says
  // true. The line must show both results and carry the mark DIFFERS.
  for (const std::string& line : replayLines(replay.output))
    if (line.rfind("17. ProcessCheck: logged true 0 No error | replayed false 15 ", 0) == 0)
      flagged = line.find("DIFFERS") != std::string::npos;
  EXPECT_TRUE(flagged) << replay.output;
  // The blank before the 0 matters: a count such as "10 differ" must not be taken for none.
  EXPECT_EQ(replay.output.find(" 0 differ"), std::string::npos) << replay.output;
}

// A day rolled over into four files, named by its newest file alone: read
// from the oldest, the whole day replays.
TEST(ConsoleReplay, RolledFilesAreReadInOrder) {
  std::string scenario = std::string("Open\nOpenShift $id @") + ZC_EXAMPLES + "cashier.xml\n";
  for (int i = 0; i < 400; ++i) scenario += std::string("ProcessCheck $id @") + ZC_EXAMPLES + "sale.xml\n";
  scenario += std::string("CloseShift $id @") + ZC_EXAMPLES + "cashier.xml\nClose $id\n";
  writeText("rolled-day.scenario", scenario);
  const std::string log = dayWithLog("rolled-day.scenario", "rolled.log", "max_size_mb = 1\r\nmax_files = 10\r\n");
  std::string second = log;
  second.insert(second.rfind('.'), ".2");
  ASSERT_TRUE(exists(second + ".gz")) << "the day rolled over at least twice";
  const ConsoleRun replay = runConsole({"replay", log});
  EXPECT_EQ(replay.status, 0) << replay.output.substr(replay.output.size() > 3000 ? replay.output.size() - 3000 : 0);
  // 407 calls, each followed by the console's GetLastError: the description
  // twice and the two settings, Open, OpenShift, the 400 receipts, CloseShift, Close.
  EXPECT_NE(replay.output.find("814 calls, 0 differ"), std::string::npos)
      << replay.output.substr(replay.output.size() > 500 ? replay.output.size() - 500 : 0);

  // The oldest file gone, as max_files deletes it: the rest replays from its
  // first whole call, the device opened as the log's calls name it.
  std::string oldest = log;
  for (int n = 1; n < 10; ++n) {
    std::string numbered = log;
    numbered.insert(numbered.rfind('.'), "." + std::to_string(n));
    if (exists(numbered)) oldest = numbered;
    if (exists(numbered + ".gz")) oldest = numbered + ".gz";
  }
  std::filesystem::remove(oldest);
  const ConsoleRun rest = runConsole({"replay", log});
  EXPECT_EQ(rest.status, 0) << rest.output.substr(0, 3000);
  EXPECT_NE(rest.output.find("the log holds no Open of this session"), std::string::npos) << rest.output.substr(0, 2000);
  EXPECT_NE(rest.output.find(" calls, 0 differ"), std::string::npos)
      << rest.output.substr(rest.output.size() > 500 ? rest.output.size() - 500 : 0);
}

TEST(ConsoleScenario, TheDayAcrossARestartAndAnOutageNeedsNoCloseAndNoOpen) {
  // One Open must last the whole day. The outage shows as two calls with code 3, a receipt and a
  // status query; the next query succeeds, and so do the receipt and the closing after it, with no
  // Open or Close between them.
  const auto all = records(runConsole({"--json", "--keep-going", "run", ZC_EXAMPLES "register-restart.scenario"}).output);
  std::vector<std::string> answers;
  // Each call becomes one short text with its code added only when it failed, so the whole day can
  // be compared as a single list.
  for (const auto& j : all)
    if (j.contains("call"))
      answers.push_back(j["call"].get<std::string>() + " " + (j["ok"].get<bool>() ? "true" : "false " + j["code"].dump()));
  EXPECT_EQ(answers, (std::vector<std::string>{"Open true", "OpenShift true", "ProcessCheck true", "ProcessCheck true",
                                               "ProcessCheck false 3", "GetCurrentStatus false 3",
                                               "GetCurrentStatus true", "ProcessCheck true", "CloseShift true",
                                               "Close true"}));
  const auto open = callsOf(all, "Open");
  ASSERT_EQ(open.size(), 1u);
  // The failed receipt is included: the id from the first Open stays valid through the restart and
  // the outage.
  for (const auto& j : callsOf(all, "ProcessCheck")) EXPECT_EQ(j["arguments"][0], open[0]["out"]["0"]);
}

TEST(ConsoleOutput, HelpWrapsAtWordEndsAndTheJournalKeepsEachRequestWhole) {
  writeText("help-journal.scenario", ".help\nOpen\nOpenShift \"\"\nProcessCheck @" ZC_EXAMPLES "sale.xml\n.journal\n");
  const ConsoleRun run = runConsole({"run", "help-journal.scenario"});
  EXPECT_EQ(run.status, 0) << run.output;
  // The lines before the journal are joined for the search for phrases, and those after its
  // heading are read as requests. The heading switches inJournal on, and it stays on to the end.
  std::string help, joined;
  size_t journalLines = 0;
  bool inJournal = false;
  for (const std::string& line : lines(run.output)) {
    // The width limit ends where the journal begins, because a request is printed on one line
    // however long it is.
    EXPECT_TRUE(characters(line) <= 100u || inJournal) << line;
    if (line.rfind("-- the requests the device library received", 0) == 0) inJournal = true;
    if (!inJournal && line.rfind("> ", 0) != 0) joined += " " + line;
    // zelvar3_open's request is the connection text.
    if (!inJournal || line.rfind("  zelvar3_", 0) != 0 || line.rfind("  zelvar3_open ", 0) == 0) continue;
    // "  export request -> result": the request between them reads as JSON.
    const size_t space = line.find(' ', 2), arrow = line.rfind(" -> ");
    ++journalLines;
    if (space == std::string::npos || arrow == std::string::npos || arrow <= space) continue;
    const std::string request = line.substr(space + 1, arrow - space - 1);
    // A request that was cut or wrapped would no longer parse as JSON.
    EXPECT_FALSE(nlohmann::json::parse(request, nullptr, false).is_discarded()) << line;
  }
  // Lines that do not fit the form are skipped above, so the count makes sure that requests were
  // really examined.
  EXPECT_GT(journalLines, 5u) << run.output;
  // A word cut at the edge would show as two.
  std::string words;
  // Runs of blanks shrink to one, so that a phrase wrapped onto an indented line is found again as
  // running text.
  for (char c : joined)
    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  for (const char* phrase : {"At the prompt the arrows edit the line and go through the history; an empty line's "
                             "Ctrl-D (Ctrl-Z on Windows) ends the prompt.",
                             "Results (out parameters) and parameters the add-in does not read are filled in by "
                             "the console."})
    EXPECT_NE(words.find(phrase), std::string::npos) << phrase << "\n" << run.output;
  // The longest request of the day is longer than the terminal is wide.
  EXPECT_NE(run.output.find("zelvar3_fremu_add_item {"), std::string::npos) << run.output;
}

TEST(ConsoleScenario, CallBeforeAMethodNameIsTheCommandLinesWord) {
  // In a scenario, "call" before a method is dropped as on the command line. With the name
  // misspelled, the message must be about DeviceTst, not about a method named "call".
  writeText("call-word.txt", "call DeviceTst\ncall GetInterfaceRevision\n");
  const ConsoleRun run = runConsole({"--keep-going", "run", "-"}, "call-word.txt");
  EXPECT_NE(run.output.find("the add-in has no method \"DeviceTst\"; did you mean DeviceTest?"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("> GetInterfaceRevision()\n  = 3001"), std::string::npos) << run.output;
}

TEST(ConsoleLibraryConfig, ARunLeavesNoFolderOfItsOwnBehind) {
  // As on a machine without the device library: no library folder at all.
  const std::string config = libraryConfigPath();
  const std::string folder = makerFolder("library");
  // The folder belongs to the whole test machine, so a configuration found there is kept in memory
  // before everything is removed, and written back at the end.
  const bool had = exists(config);
  const std::string kept = had ? readText(config) : std::string();
  std::filesystem::remove_all(folder);
  // The console has to make the folder to lead the add-in to the emulator, and must then remove
  // the folder too, not just the file in it.
  const ConsoleRun run = runConsole({"call", "DeviceTest"});
  EXPECT_EQ(run.status, 0) << run.output;  // the emulator was loaded through the file
  EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  std::filesystem::create_directories(folder);
  if (had) writeText(config, kept);
}

// A text document larger than the log's pending records, in either layout:
// logged once, by the method, and the argument record names that record;
// the replay reads the document from it.
TEST(ConsoleReplay, ALargeDocumentIsLoggedOnceAndReplays) {
  // 3000 numbered lines make the document large, and the last one has a text of its own. That text
  // serves as a mark: as often as it occurs in the log, so often was the whole document written.
  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>\n  <Positions>\n";
  for (int i = 0; i < 3000; ++i)
    document += "    <TextString Text=\"line " + std::to_string(i) + " \xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0\"/>\n";
  document += "    <TextString Text=\"the last line\"/>\n  </Positions>\n</Document>\n";
  writeText("large-document.xml", document);
  writeText("large-document.scenario", std::string("Open\nOpenShift $id @") + ZC_EXAMPLES +
                                           "cashier.xml\nPrintTextDocument $id @large-document.xml\nClose $id\n");
  for (const char* name : {"large-document.log", "large-document.csv"}) {
    const std::string log = dayWithLog("large-document.scenario", name);
    const std::string text = readText(log);
    const std::size_t first = text.find("the last line");
    ASSERT_NE(first, std::string::npos) << name;
    // The search goes on one character past the first hit; a second one would mean that the
    // argument record had copied the document too.
    EXPECT_EQ(text.find("the last line", first + 1), std::string::npos) << name << ": the document is logged once";
    // Instead of the text, the record for argument 1 names the method whose record holds it. The
    // replay has to follow that name to get the document back.
    EXPECT_NE(text.find("argument 1 logged AddInZelvar::printTextDocument"), std::string::npos) << name;
    const ConsoleRun replay = runConsole({"replay", log});
    EXPECT_EQ(replay.status, 0) << name << "\n" << replay.output;
    EXPECT_NE(replay.output.find("PrintTextDocument: logged true 0 No error | replayed true 0 No error"),
              std::string::npos)
        << name << "\n" << replay.output;
    EXPECT_NE(replay.output.find(" 0 differ"), std::string::npos) << replay.output;
  }
}

namespace {

// Every file under the maker's folder with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) out[entry.path().string()] = readText(entry.path().string());
  return out;
}

// The records of a log in text layout, each line at its thread field
// ("<date> <time> <SEVERITY> [<thread>] ...").
std::size_t threadField(const std::string& line) { return line.find(" [") + 2; }

}  // namespace

// Buyers' data spelled every way a package may spell it, and a text line
// that holds a forged record: in either layout no clear value reaches the
// day's log or the replay's, the forged line stays inside its record, and
// the day replays.
TEST(ConsoleLog, BuyersDataAndAForgedLineInEitherLayout) {
  std::string correction = readText(ZC_EXAMPLES "correction.xml");
  const std::string parameters = "TaxationSystem=\"0\"";
  ASSERT_NE(correction.find(parameters), std::string::npos);
  correction.replace(correction.find(parameters), parameters.size(),
                     parameters + " CustomerEmail=\n\"leak@mail.ru\" CUSTOMERPHONE = \r\n\"+7 916 123-45-67\"" +
                         " customerinn\t=\t'500100732259' CustomerInfo=\"И. &quot;Leak&quot; Петров\"");
  writeText("buyer-correction.xml", correction);
  std::string sale = readText(ZC_EXAMPLES "sale.xml");
  const std::string thanks = "<TextString Text=\"Спасибо за покупку!\"/>";
  ASSERT_NE(sale.find(thanks), std::string::npos);
  const std::string forged =
      "2027-01-04 10:00:00.000 ERROR [1] [AddInZelvar::CallAsFunc@30] ProcessCheck: false, 1 Protocol error";
  sale.replace(sale.find(thanks), thanks.size(), "<TextString Text=\"Спасибо\n" + forged + "\"/>");
  writeText("forged-sale.xml", sale);
  writeText("buyers-day.scenario", std::string("Open\nOpenShift $id @") + ZC_EXAMPLES +
                                       "cashier.xml\nProcessCorrectionCheck $id @buyer-correction.xml\n"
                                       "ProcessCheck $id @forged-sale.xml\nClose $id\n");
  const char* clear[] = {"leak@mail.ru", "916 123-45-67", "79161234567", "500100732259", "Leak", "Петров"};
  for (const char* name : {"buyers-day.log", "buyers-day.csv"}) {
    const std::string log = dayWithLog("buyers-day.scenario", name);
    const std::string text = readText(log);
    ASSERT_NE(text.find("ProcessCorrectionCheck: true"), std::string::npos) << name << "\n" << text;
    for (const char* value : clear) EXPECT_EQ(text.find(value), std::string::npos) << name << ": " << value;
    for (const char* masked : {"l***@mail.ru", "***4567", "***2259", "И. &. П."})
      EXPECT_NE(text.find(masked), std::string::npos) << name << ": " << masked;
    // The forged record is a part of the package's record, not a line of its own.
    for (const std::string& line : lines(text)) {
      EXPECT_NE(line.rfind(forged, 0), 0u) << name;
      // The severity: the third field of either layout.
      const bool csv = line.find(';') < line.find(' ');
      std::size_t at = 0;
      for (int field = 0; field < 2 && at != std::string::npos; ++field) at = line.find(csv ? ';' : ' ', at) + 1;
      if (line.rfind("Date;", 0) != 0) {
        EXPECT_EQ(line.substr(at, 5), "DEBUG") << name << ": " << line;
      }
    }
    EXPECT_NE(text.find("Спасибо\\n" + forged), std::string::npos) << name;

    const std::string replayLog = std::filesystem::absolute(std::string("replayed-") + name).string();
    std::filesystem::remove(replayLog);
    const ConsoleRun replay = runConsole({"--log", replayLog, "replay", log});
    EXPECT_EQ(replay.status, 0) << name << "\n" << replay.output;
    EXPECT_NE(replay.output.find(" 0 differ"), std::string::npos) << replay.output;
    const std::string again = readText(replayLog);
    EXPECT_NE(again.find("call ProcessCorrectionCheck as func"), std::string::npos) << name;
    for (const char* value : clear) EXPECT_EQ(again.find(value), std::string::npos) << name << ": " << value;
  }
}

// Replaying the till's own log, on the till: its log folder and the device
// library's configuration are byte for byte as they were, and the replay's
// own log, asked for with --log, goes to the file named.
TEST(ConsoleReplay, ReplayingTheTillsLogLeavesTheTillsFilesAsTheyWere) {
  const std::string log = dayWithLog(ZC_EXAMPLES "day-at-the-till.scenario", "the-till.log");
  writeText(libraryConfigPath(), "[library]\r\npath = the till's own library\r\n");
  const std::string maker = makerFolder("");
  const auto before = filesUnder(maker);
  ASSERT_GE(before.size(), 2u) << "the till's log and its configuration";
  EXPECT_EQ(runConsole({"replay", log}).status, 0);
  const std::string replayLog = std::filesystem::absolute("the-replays-own.log").string();
  std::filesystem::remove(replayLog);
  const ConsoleRun replay = runConsole({"--log", replayLog, "replay", log});
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_TRUE(filesUnder(maker) == before) << "the till's files changed";
  EXPECT_NE(readText(replayLog).find("log started"), std::string::npos);
  std::filesystem::remove(libraryConfigPath());
}

// Two host processes logging to one file at once: their records interleave.
// Each session replays on its own, with no difference.
TEST(ConsoleReplay, TwoProcessesInOneLogReplaySessionBySession) {
  const std::vector<std::string> first = lines(readText(dayWithLog(ZC_EXAMPLES "day-at-the-till.scenario", "a.log")));
  std::vector<std::string> second = lines(readText(dayWithLog(ZC_EXAMPLES "day-at-the-till.scenario", "b.log")));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The other process's thread, whatever number the system gave it again.
  const std::size_t at = threadField(first[0]);
  const std::string thread = first[0].substr(at, first[0].find(']', at) - at);
  for (std::string& line : second) {
    const std::size_t from = threadField(line);
    const std::size_t end = line.find(']', from);
    if (line.substr(from, end - from) == thread) line.replace(from, end - from, thread + "7");
  }
  std::string both;
  for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
    if (i < first.size()) both += first[i] + "\n";
    if (i < second.size()) both += second[i] + "\n";
  }
  writeText("two-processes.log", both);
  const ConsoleRun replay = runConsole({"replay", "two-processes.log"});
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("-- session 2, thread "), std::string::npos) << replay.output;
  EXPECT_NE(replay.output.find("2 sessions: 68 calls, 0 differ"), std::string::npos) << replay.output;
}

// A device library that lets an exception out of an export: the log holds
// it as that export's answer, and the replay throws it again.
TEST(ConsoleReplay, AnExceptionFromTheLibraryReplays) {
  if (!ZC_EXCEPTIONS_CROSS) GTEST_SKIP() << "the 32-bit MinGW run-time stops an exception at its own DLL";
  std::string scenario = readText(ZC_EXAMPLES "day-at-the-till.scenario");
  const std::string sale = "ProcessCheck $id @sale.xml\n";
  ASSERT_NE(scenario.find(sale), std::string::npos);
  scenario.insert(scenario.find(sale), ".fault {\"export\":\"zelvar3_fremu_add_item\",\"call\":1,\"throw\":\"broke\"}\n");
  for (const char* file : {"cashier.xml", "sale.xml", "sale-return.xml", "correction.xml", "text-document.xml"})
    writeText(file, readText(std::string(ZC_EXAMPLES) + file));
  writeText("threw.scenario", scenario);
  const std::string log = dayWithLog("threw.scenario", "threw.log");
  const std::string text = readText(log);
  EXPECT_NE(text.find("] zelvar3_fremu_add_item threw broke"), std::string::npos) << text;
  const ConsoleRun replay = runConsole({"replay", log});
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("17. ProcessCheck: logged false 5 Unknown error | replayed false 5 Unknown error"),
            std::string::npos)
      << replay.output;
  EXPECT_NE(replay.output.find("34 calls, 0 differ"), std::string::npos) << replay.output;
}
