/*
 * Pins down how a log record becomes bytes: its text and CSV layouts, the choice between them by
 * path, and the escaping that keeps a text on one line. The layout tests feed one fixed record
 * through `shaped`, so only the form and the message vary and the expected lines can be written
 * out whole. The escaping tests go both ways, since what `zlog::escaped` writes must come back
 * unchanged through the console's `zc::unescapedLogText`.
 */
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "zelvar_console/log_text.h"
#include "zlog/escape.h"
#include "zlog/log_format.h"

using namespace testfiles;

namespace {

// The fields carry the message as a pointer and a size, so its bytes sit in a static string that
// outlives the return. The next call overwrites them: use one record before making another.
zlog::RecordFields record(const std::string& message) {
  static std::string text;
  text = message;
  zlog::RecordFields r;
  // `tm` counts years from 1900 and months from 0, so 126 and 11 come out as 2026 and 12.
  r.localTime.tm_year = 2026 - 1900;
  r.localTime.tm_mon = 11;
  r.localTime.tm_mday = 2;
  r.localTime.tm_hour = 9;
  r.localTime.tm_min = 1;
  r.localTime.tm_sec = 7;
  // Under 100 on purpose: it must be padded to .045.
  r.milliseconds = 45;
  r.severity = "DEBUG";
  r.threadId = 1234;
  r.context = "AddInZelvar::CallAsFunc";
  r.line = 57;
  r.message = text.data();
  r.messageSize = text.size();
  return r;
}

std::string shaped(zlog::LogForm form, const std::string& message) {
  std::string out;
  zlog::appendRecord(form, record(message), out);
  return out;
}

TEST(LogFormat, TextRecordHasPlogsTextShape) {
  EXPECT_EQ(shaped(zlog::LogForm::text, "call GetDescription as func"),
            lines({"2026-12-02 09:01:07.045 DEBUG [1234] [AddInZelvar::CallAsFunc@57] call "
                   "GetDescription as func"}));
  EXPECT_EQ(shaped(zlog::LogForm::text, "a \"quoted\"; {}"),
            lines({"2026-12-02 09:01:07.045 DEBUG [1234] [AddInZelvar::CallAsFunc@57] a \"quoted\"; {}"}));
}

TEST(LogFormat, CsvRecordQuotesTheMessage) {
  struct Case {
    const char* message;
    const char* cell;
  };
  // An empty message still gets its pair of quotes, and a semicolon inside the quotes needs no
  // escape.
  const Case cases[] = {
      {"call GetDescription as func", "\"call GetDescription as func\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a;b", "\"a;b\""},
      {"", "\"\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shaped(zlog::LogForm::csv, c.message),
              lines({(std::string("2026/12/02;09:01:07.045;DEBUG;1234;;AddInZelvar::CallAsFunc@57;") +
                      c.cell)
                         .c_str()}));
}

TEST(LogFormat, CsvOnlyForALowerCaseCsvEnding) {
  struct Case {
    const char* path;
    zlog::LogForm form;
  };
  const Case cases[] = {
      {"C:\\logs\\a.csv", zlog::LogForm::csv}, {".csv", zlog::LogForm::csv},
      {"a.CSV", zlog::LogForm::text},          {"a.csv.log", zlog::LogForm::text},
      {"csv", zlog::LogForm::text},            {"AddInZelvar.log", zlog::LogForm::text},
      {"", zlog::LogForm::text},
  };
  for (const Case& c : cases) EXPECT_EQ(zlog::formOfPath(wide(c.path)), c.form) << c.path;
}

// A text in an argument or answer record stays on its line.
TEST(LogFormat, TextsEscapedToOneLine) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // A run of backslashes is doubled as a whole when n, r, x or an escaped character follows: two
  // before n become four, while two before a space stay two.
  const Case cases[] = {
      {"<a>\r\n  <b/>\n</a>", "<a>\\r\\n  <b/>\\n</a>"},
      // A backslash is doubled only before what would read as an escape.
      {"C:\\ProgramData\\x", "C:\\ProgramData\\\\x"},
      {"\\n is no line end, \\\\ two, \\r\\x41 \\", "\\\\n is no line end, \\\\ two, \\\\r\\\\x41 \\"},
      {"\\\n", "\\\\\\n"},
      {"\\\\.\\pipe\\x \\\\server\\share", "\\\\.\\pipe\\\\x \\\\server\\share"},
      {"\\\\n", "\\\\\\\\n"},
      {"tab\there\x01\x7F", "tab\\x09here\\x01\\x7F"},
      {"Кофе \"в зёрнах\"", "Кофе \"в зёрнах\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zlog::escaped(c.text), c.escaped) << c.text;
    EXPECT_EQ(zc::unescapedLogText(c.escaped), c.text) << "read back: " << c.escaped;
  }
  // Every run of backslashes before every kind of character reads back.
  for (const char* after : {"", "n", "r", "x", "x4", "x41", "\n", "\r", "\x01", "a", "\\"}) {
    // With the backslash as `after`, the run ends the text and is one longer, up to five.
    for (int run = 0; run <= 4; ++run) {
      const std::string text = "a" + std::string(static_cast<std::size_t>(run), '\\') + after;
      EXPECT_EQ(zc::unescapedLogText(zlog::escaped(text)), text) << text;
    }
  }
}

}  // namespace
