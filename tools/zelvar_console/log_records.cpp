/*
 * Parses a log's whole text into records and works out which rolled files to read, in what order.
 * readLogRecords picks the layout from the first bytes: the exact CSV header selects readCsv,
 * anything else goes to readText. Both drop the line number from the context and join a message's
 * lines with line feeds.
 */
#include "log_records.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "system.h"

namespace zc {
namespace {

const char kCsvHeader[] = "Date;Time;Severity;TID;This;Function;Message";

// Splits "<context>@<line>" at its last '@'.
std::string contextOf(const std::string& field) {
  // A context may itself contain '@': "a@b@12" gives "a@b".
  const std::size_t at = field.rfind('@');
  return at == std::string::npos ? field : field.substr(0, at);
}

std::vector<LogRecord> readText(const std::string& text) {
  static const std::regex start(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (\S+) +\[(\d+)\] \[([^\]]*)\] ?(.*)$)");
  std::vector<LogRecord> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // '.' in the pattern does not match a carriage return, so a CRLF line would not be recognised
    // as a record with it left on.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    if (std::regex_match(line, m, start)) {
      out.push_back({m[1], m[2], contextOf(m[3]), m[4]});
    } else if (!out.empty()) {
      // Lines before the first record have nothing to join and are dropped.
      out.back().message += "\n" + line;
    }
  }
  return out;
}

std::vector<LogRecord> readCsv(const std::string& text) {
  std::vector<LogRecord> out;
  std::size_t at = text.find('\n');
  at = at == std::string::npos ? text.size() : at + 1;
  while (at < text.size()) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false, done = false;
    while (at < text.size() && !done) {
      const char c = text[at++];
      if (quoted) {
        // Inside quotes "" is one quote character, so "a""b" reads as a"b.
        if (c == '"' && at < text.size() && text[at] == '"') {
          field += '"';
          ++at;
        } else if (c == '"') {
          quoted = false;
        } else {
          field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ';') {
        fields.push_back(field);
        field.clear();
      } else if (c == '\n') {
        done = true;
      } else if (c != '\r') {
        field += c;
      }
    }
    fields.push_back(field);
    // A blank row yields a single empty field and is skipped here; fields past the seventh are
    // ignored.
    if (fields.size() >= 7) {
      // The message keeps the line ends it had inside its quotes, as CRLF on Windows.
      std::string message = fields[6];
      message.erase(std::remove(message.begin(), message.end(), '\r'), message.end());
      out.push_back({fields[2], fields[3], contextOf(fields[5]), message});
    }
  }
  return out;
}

// "AddInZelvar.log", 2 -> "AddInZelvar.2.log", as the log numbers its older files.
std::string numbered(const std::string& path, int number) {
  const std::size_t nameStart = [&] {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? 0 : cut + 1;
  }();
  std::size_t dot = path.rfind('.');
  // A dot in a folder name or at the start of the file name begins no extension: "logs.d/trace"
  // with 2 becomes "logs.d/trace.2".
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "." + std::to_string(number) + path.substr(dot);
}

}  // namespace

std::vector<LogRecord> readLogRecords(const std::string& text) {
  const bool csv = text.compare(0, sizeof kCsvHeader - 1, kCsvHeader) == 0;
  return csv ? readCsv(text) : readText(text);
}

std::vector<std::string> rolledFilesInOrder(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  const auto add = [&out](const std::string& path) {
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
  };
  for (const std::string& path : paths) {
    int oldest = 0;
    while (oldest < 1000 && fileExists(numbered(path, oldest + 1))) ++oldest;
    // Higher numbers are older. The count stops at the first missing number, so with .1, .2 and .4
    // present this adds .2, then .1.
    for (int n = oldest; n >= 1; --n) add(numbered(path, n));
    add(path);
  }
  return out;
}

}  // namespace zc
