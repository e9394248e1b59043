#pragma once
// Debug log of the add-in. Every log point costs one test while the log is off;
// the message is joined only when it is on.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/wide.h"

namespace zlog {

// What the component's configuration says of the log.
struct Settings {
  platform::WideString path;
  std::uint64_t maxBytes = 0;  // 0: the file grows without limit
  int maxFiles = 1;            // the file and its numbered older ones
  // Buyers' e-mails, phones, names and INNs masked in every record
  // (zlog/personal_data.h).
  bool maskPersonalData = true;
};

// Sets the log up once per process; later calls do nothing. The path alone:
// one file that grows without limit.
void setUp(const Settings& settings);
void setUp(const platform::WideString& path);
bool enabled();
// Keeps the log off for the process with the reason, as a path that cannot
// take it does; nothing once the log is set up.
void keepOff(const std::string& reason);
// Whether the log that is on masks buyers' personal data.
bool masksPersonalData();
// Why the log is off (the path names a folder, a FIFO, a device or a link, or
// the file cannot be opened, also after a roll-over); empty while the log is
// on or before any set-up.
std::string offReason();
// Where a record is written: the context it goes under, and the file and line
// of the place that logs. A helper that logs for an operation is handed the
// operation's Where, made there by ZLOG_HERE, so that the record's line is one
// of the file that holds the operation.
struct Where {
  const char* context;
  const char* file;
  int line;
};
void write(const Where& where, const std::string& message);
void write(const char* context, int line, const std::string& message);
// The same under the context "scope::function".
void write(const char* scope, const char* function, int line, const std::string& message);
enum class Severity { debug, warn, error };

// Ends a host call: its closing record at `severity`, and at the same
// severity the call's own records under `context` still held (its start and
// arguments) and its failing answer (markCause); the routine records of its
// device calls stay DEBUG. Records handed to the file before a call into the
// device library (flush, below) are not held back for this, so that a crash
// inside the library loses none of them: a failing answer written so is
// named again, graded, in a record "failed on the answer: ..." before the end.
// A call that ends true grades nothing.
void endCall(const char* context, int line, Severity severity, const std::string& message);
// This thread's last record under `context` is the answer that failed the
// running host call (the first such one of the call counts).
void markCause(const char* context);
// Hands what was written so far to the file. Called before every call into
// the device library and at the end of every host call: a crash there loses
// nothing that was logged before it.
void flush();

// One part of a message, as a default std::ostream would print it (the
// classic locale: numbers without grouping, reals as "%g").
inline void appendPart(std::string& out, const char* text) {
  if (text) out += text;
}
inline void appendPart(std::string& out, const std::string& text) { out += text; }
template <typename T>
void appendPart(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? '1' : '0';
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    out += static_cast<char>(value);
  } else if constexpr (std::is_integral_v<T>) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  } else if constexpr (std::is_floating_point_v<T>) {
    char digits[40];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6).ptr;
    out.append(digits, end);
  } else {
    std::ostringstream other;
    other.imbue(std::locale::classic());  // whatever global locale the host set
    other << value;
    out += other.str();
  }
}

template <typename... Parts>
std::string join(const Parts&... parts) {
  std::string out;
  (appendPart(out, parts), ...);
  return out;
}

// A message of one text is logged as it lies, not copied first.
template <typename... Parts>
void writeParts(const char* scope, const char* function, int line, const Parts&... parts) {
  write(scope, function, line, join(parts...));
}
inline void writeParts(const char* scope, const char* function, int line, const std::string& text) {
  write(scope, function, line, text);
}
template <typename... Parts>
void writePartsAt(const Where& where, const Parts&... parts) {
  write(where, join(parts...));
}
inline void writePartsAt(const Where& where, const std::string& text) { write(where, text); }

}  // namespace zlog

// ZLOG(parts...) logs under "scope::function" of the place it is written in:
// the function's own name and `zlogScope`, found by ordinary lookup (a class
// declares `static constexpr const char* zlogScope = "ItsName";`). Where that
// is not the context, as in a lambda, ZLOG_AS(context, parts...) names it.
// A helper that logs for another function takes that function's place,
// ZLOG_HERE(context), and logs there with ZLOG_AT(where, parts...).
#define ZLOG(...)                                                              \
  do {                                                                         \
    if (::zlog::enabled())                                                     \
      ::zlog::writeParts(zlogScope, __func__, __LINE__, __VA_ARGS__);          \
  } while (0)

#define ZLOG_HERE(context) (::zlog::Where{(context), __FILE__, __LINE__})

#define ZLOG_AT(where, ...)                                                   \
  do {                                                                        \
    if (::zlog::enabled()) ::zlog::writePartsAt((where), __VA_ARGS__);        \
  } while (0)

#define ZLOG_AS(context, ...) ZLOG_AT(ZLOG_HERE(context), __VA_ARGS__)
