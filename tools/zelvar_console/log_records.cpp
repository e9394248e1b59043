#include "log_records.h"

#include <algorithm>
#include <sstream>

#include "system.h"

namespace zc {
namespace {

const char kCsvHeader[] = "Date;Time;Severity;TID;This;Function;Message";

// Splits "<context>@<line>" at its last '@'.
std::string contextOf(const std::string& field) {
  const std::size_t at = field.rfind('@');
  return at == std::string::npos ? field : field.substr(0, at);
}

bool digitsAt(const std::string& line, std::size_t at, std::size_t count) {
  if (at + count > line.size()) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

// "<date> <time> <SEVERITY> [<thread>] [<context>] <message>", read by hand:
// a record may be a whole document long.
bool readTextRecord(const std::string& line, LogRecord& r) {
  static const char kStamp[] = "0000-00-00 00:00:00.000 ";
  for (std::size_t i = 0; i + 1 < sizeof kStamp; ++i)
    if (kStamp[i] == '0' ? !digitsAt(line, i, 1) : line.size() <= i || line[i] != kStamp[i]) return false;
  std::size_t at = sizeof kStamp - 1;
  const std::size_t severityEnd = line.find(' ', at);
  if (severityEnd == std::string::npos || severityEnd == at) return false;
  r.severity = line.substr(at, severityEnd - at);
  at = line.find_first_not_of(' ', severityEnd);
  if (at == std::string::npos || line[at] != '[') return false;
  const std::size_t threadEnd = line.find(']', at);
  if (threadEnd == std::string::npos || threadEnd == at + 1 || !digitsAt(line, at + 1, threadEnd - at - 1)) return false;
  r.thread = line.substr(at + 1, threadEnd - at - 1);
  at = threadEnd + 1;
  if (line.compare(at, 2, " [") != 0) return false;
  const std::size_t contextEnd = line.find(']', at + 2);
  if (contextEnd == std::string::npos) return false;
  r.context = contextOf(line.substr(at + 2, contextEnd - at - 2));
  at = contextEnd + 1;
  if (at < line.size() && line[at] == ' ') ++at;
  r.message = line.substr(at);
  return true;
}

std::vector<LogRecord> readText(const std::string& text) {
  std::vector<LogRecord> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LogRecord r;
    if (readTextRecord(line, r)) {
      out.push_back(std::move(r));
    } else if (!out.empty()) {
      out.back().message += "\n" + line;  // a log of an earlier version: a record over lines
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
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "." + std::to_string(number) + path.substr(dot);
}

}  // namespace

bool readLogFile(const std::string& path, std::string& text) { return readFile(path, text); }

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
    for (int n = oldest; n >= 1; --n) add(numbered(path, n));
    add(path);
  }
  return out;
}

}  // namespace zc
