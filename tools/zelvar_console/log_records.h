#pragma once
// The add-in's log read back as records, in either of its two layouts: text
// ("<date> <time> <SEVERITY> [<thread>] [<context>@<line>] <message>", a
// message that spans lines goes on in the lines after it) or CSV (a header,
// then "<date>;<time>;<SEVERITY>;<thread>;;<context>@<line>;"<message>"").
#include <string>
#include <vector>

#include "log_text.h"

namespace zc {

struct LogRecord {
  std::string severity, thread, context, message;
};

// A log file's text; a gzip file (the log's older files) unpacked, all its
// members in order.
bool readLogFile(const std::string& path, std::string& text);
// The records of one file's text, in order; what is no record is left out.
std::vector<LogRecord> readLogRecords(const std::string& text);

// The files of a rolled log in the order they were written: for each path
// given, its numbered older files that exist before it (AddInZelvar.3.log.gz,
// AddInZelvar.2.log.gz, then AddInZelvar.1.log; plain numbered files of an
// earlier version first); a numbered file named itself stays where it is
// given. Each file once.
std::vector<std::string> rolledFilesInOrder(const std::vector<std::string>& paths);

}  // namespace zc
