#pragma once
// Shape of the log's records, in the two forms plog gave them:
//   text: 2026-12-22 10:11:12.345 DEBUG [1234] [AddInZelvar::CallAsFunc@57] message
//   CSV:  2026/12/22;10:11:12.345;DEBUG;1234;;AddInZelvar::CallAsFunc@57;"message"
// The CSV file starts with a header line. The "This" column stays empty: no
// record carries an object. The CSV message is quoted with inner quotes
// doubled. Each record ends in the platform's line end.
#include <cstddef>
#include <ctime>
#include <string>

#include "platform/wide.h"

namespace zlog {

enum class LogForm { text, csv };

// CSV exactly when the path ends in ".csv" (lower case).
LogForm formOfPath(const platform::WideString& path);

// The first line of a new CSV file, without its line end.
extern const char kCsvHeader[];

struct RecordFields {
  std::tm localTime{};
  int milliseconds = 0;
  const char* severity = "";
  std::size_t threadId = 0;
  const char* context = "";
  int line = 0;
  const char* message = "";
  std::size_t messageSize = 0;
};

void appendRecord(LogForm form, const RecordFields& record, std::string& out);
// What goes before and after the message, when the form writes the message
// as it stands (always as text; as CSV when it has no quote to double);
// false otherwise.
bool recordAround(LogForm form, const RecordFields& record, std::string& head, std::string& tail);

}  // namespace zlog
