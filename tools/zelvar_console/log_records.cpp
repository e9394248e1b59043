/*
 * Reads log files back into records and puts a log's numbered files in reading order.
 * readLogFile() yields plain text, unpacking gzip when the bytes call for it; readLogRecords()
 * then takes the CSV or the text reader, depending on how that text starts. Both readers pass the
 * context through contextOf(), so it comes out the same from either form. rolledFilesInOrder()
 * lists the files of each log from the oldest to the current one.
 */
#include "log_records.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <zlib.h>

#include "system.h"

namespace zc {
namespace {

const char kCsvHeader[] = "Date;Time;Severity;TID;This;Function;Message";

// Splits "<context>@<line>" at its last '@'.
std::string contextOf(const std::string& field) {
  const std::size_t at = field.rfind('@');
  return at == std::string::npos ? field : field.substr(0, at);
}

// The bounds check comes first, so a short line is answered with false. A count of 0 passes, which
// is why an empty thread field is tested for separately.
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
  // In the stamp a '0' stands for any digit and every other character must match itself. The loop
  // stops before the terminating zero, so 24 characters are checked.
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

// Reads character by character because a quoted message may hold semicolons and line feeds, which
// end a field or a record only outside quotes. The first line is skipped as the header.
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
        // A doubled quote inside quotes is one literal quote: "a""b" gives a"b. This test has to
        // precede the closing one.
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
    // The last field has no semicolon after it, so it is added here, also when the text ends
    // without a line feed. A blank line gives one empty field and is dropped by the count below.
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
  // A dot in a folder's name must not be taken for the extension's: "logs.d/addin", 2 gives
  // "logs.d/addin.2".
  const std::size_t nameStart = [&] {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? 0 : cut + 1;
  }();
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "." + std::to_string(number) + path.substr(dot);
}

}  // namespace

// A gzip file of one member or more, as the log keeps its older files.
bool gunzip(const std::string& bytes, std::string& text) {
  z_stream stream{};
  // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::vector<unsigned char> out(1 << 16);
  int result = Z_OK;
  while (result == Z_OK || (result == Z_STREAM_END && stream.avail_in > 0)) {
    if (result == Z_STREAM_END) inflateReset(&stream);  // the next member
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  // A file cut short runs out of input before its end mark and gives false, while the text
  // unpacked so far stays in the output.
  return result == Z_STREAM_END;
}

bool readLogFile(const std::string& path, std::string& text) {
  std::string bytes;
  if (!readFile(path, bytes)) return false;
  const bool gzip = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
                    static_cast<unsigned char>(bytes[1]) == 0x8B;
  if (!gzip) {
    text = std::move(bytes);
    return true;
  }
  text.clear();
  return gunzip(bytes, text);
}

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
    // Counting stops at the first number with neither a plain nor a .gz file, and at 1000.
    while (oldest < 1000 && (fileExists(numbered(path, oldest + 1)) || fileExists(numbered(path, oldest + 1) + ".gz")))
      ++oldest;
    // Plain numbered files above 1 are an earlier version's, older than any
    // .gz; then the .gz files, oldest first; then the one rolled over last.
    for (int n = oldest; n >= 2; --n)
      if (fileExists(numbered(path, n))) add(numbered(path, n));
    // With 3 and 2 packed and 1 plain, the order is 3, 2, 1 and then the current file.
    for (int n = oldest; n >= 2; --n)
      if (fileExists(numbered(path, n) + ".gz")) add(numbered(path, n) + ".gz");
    if (fileExists(numbered(path, 1))) add(numbered(path, 1));
    // The current file goes in last, without a test that it exists.
    add(path);
  }
  return out;
}

}  // namespace zc
