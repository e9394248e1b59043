/*
 * Lays one record's fields out as a text line or a CSV row, appended to a string the caller holds.
 * Both layouts share the time stamp and differ in its separators; appendRecord picks one and adds
 * the line end. recordAround formats the same record with an empty message and splits it where the
 * message belongs, so that a large message need not be copied and both ways give the same bytes.
 */
#include "zlog/log_format.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace zlog {
namespace {

const platform::WideString kCsvSuffix = WIDE_TEXT(".csv");

// A field of the time stamp: `width` digits with leading zeros (fields are
// never negative; one wider than `width` keeps all its digits, as "%0*d").
void appendPadded(std::string& out, int value, int width) {
  // Digits are stored lowest first and copied out from the back: 45 at width 3 is stored as "54"
  // and goes out as "045". An int has at most ten.
  char digits[12];
  int length = 0;
  unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
  do {
    digits[length++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  for (int i = length; i < width; ++i) out += '0';
  while (length > 0) out += digits[--length];
}

// Date, separator, time with milliseconds, separator.
void appendStamp(std::string& out, const RecordFields& r, char dateSeparator, char between,
                 char after) {
  // A std::tm counts years from 1900 and months from 0.
  out += std::to_string(r.localTime.tm_year + 1900);
  out += dateSeparator;
  appendPadded(out, r.localTime.tm_mon + 1, 2);
  out += dateSeparator;
  appendPadded(out, r.localTime.tm_mday, 2);
  out += between;
  appendPadded(out, r.localTime.tm_hour, 2);
  out += ':';
  appendPadded(out, r.localTime.tm_min, 2);
  out += ':';
  appendPadded(out, r.localTime.tm_sec, 2);
  out += '.';
  appendPadded(out, r.milliseconds, 3);
  out += after;
}

void appendText(std::string& out, const RecordFields& r) {
  appendStamp(out, r, '-', ' ', ' ');
  std::string severity = r.severity;
  // "WARN" gets a trailing blank, so that what follows lines up with DEBUG and ERROR.
  if (severity.size() < 5) severity.resize(5, ' ');
  out += severity;
  out += " [";
  out += std::to_string(r.threadId);
  out += "] [";
  out += r.context;
  out += '@';
  out += std::to_string(r.line);
  out += "] ";
  out.append(r.message, r.messageSize);
}

void appendCsv(std::string& out, const RecordFields& r) {
  appendStamp(out, r, '/', ';', ';');
  out += r.severity;
  out += ';';
  out += std::to_string(r.threadId);
  out += ";;";
  out += r.context;
  out += '@';
  out += std::to_string(r.line);
  out += ";\"";
  for (std::size_t i = 0; i < r.messageSize; ++i) {
    if (r.message[i] == '"') out += '"';
    out += r.message[i];
  }
  out += '"';
}

}  // namespace

const char kCsvHeader[] = "Date;Time;Severity;TID;This;Function;Message";

LogForm formOfPath(const platform::WideString& path) {
  // The size is tested first: on a shorter path the subtraction would wrap and compare would
  // throw.
  const bool csv = path.size() >= kCsvSuffix.size() &&
                   path.compare(path.size() - kCsvSuffix.size(), kCsvSuffix.size(), kCsvSuffix) == 0;
  return csv ? LogForm::csv : LogForm::text;
}

void appendRecord(LogForm form, const RecordFields& record, std::string& out) {
  if (form == LogForm::csv)
    appendCsv(out, record);
  else
    appendText(out, record);
  out += platform::kLineEnd;
}

bool recordAround(LogForm form, const RecordFields& record, std::string& head, std::string& tail) {
  const bool quotes = std::memchr(record.message, '"', record.messageSize) != nullptr;
  if (form == LogForm::csv && quotes) return false;
  RecordFields none = record;
  // Only the size is cleared. A CSV record then ends in two quotes and the line end, and the cut
  // falls between the quotes: the second one starts the tail.
  none.messageSize = 0;
  appendRecord(form, none, head);
  // The empty message's record, cut where the message goes.
  const std::size_t cut = head.size() - std::strlen(platform::kLineEnd) - (form == LogForm::csv ? 1 : 0);
  tail.assign(head, cut, std::string::npos);
  head.resize(cut);
  return true;
}

}  // namespace zlog
