#pragma once
// How library results and device answers become result codes: the tables of
// every device operation, and the lookup they share.
#include <cstdint>
#include <optional>
#include <variant>

#include "codes/result_codes.h"

namespace device {

// What an answer row gives besides a result code: markers, of a type of
// their own so that neither can pass for a code.
enum class Marker : std::uint8_t {
  goOn,        // accepted, or still running: poll
  byExtended,  // the code of "extended" (extendedCode)
};
using Outcome = std::variant<codes::ResultCode, Marker>;
constexpr std::int32_t kAny = INT32_MIN;

// What a task export returns for a request it would not take.
constexpr int kTaskRequestRefused = -8;

// What an export with a handle returns when the library names no open
// device by it: the connection is gone (the register restarted or dropped off).
constexpr int kHandleGone = -1;

struct ValueRow {
  int value;  // what the export returned, or the "extended" number
  codes::ResultCode code;
};

struct AnswerRow {
  std::int32_t response;
  std::int32_t extended;  // kAny matches every value
  Outcome code;
};

template <typename Row, int N>
struct Table {
  Row rows[N];
  decltype(Row::code) otherwise;
};

// Results of the exports other than zelvar3_open.
extern const Table<ValueRow, 1> kReadResults;    // get_*, enter, exit, query
extern const Table<ValueRow, 2> kTaskResults;    // the task exports
extern const Table<ValueRow, 1> kCloseResults;   // zelvar3_close

extern const Table<AnswerRow, 2> kOpenAnswers;       // goOn: go on to the serial check
extern const Table<AnswerRow, 6> kReadAnswers;       // get_info, get_state, get_fdstate
extern const Table<AnswerRow, 6> kEnterExitAnswers;  // fremu_enter, fremu_exit
extern const Table<AnswerRow, 5> kFirstTaskAnswers;  // goOn: the task was accepted
extern const Table<AnswerRow, 7> kPollAnswers;       // goOn: the task still runs

// Result of a library call other than 0; 0 for 0.
template <int N>
codes::ResultCode resultCode(const Table<ValueRow, N>& table, int result) {
  if (result == 0) return codes::kOk;
  for (const ValueRow& row : table.rows)
    if (row.value == result) return row.code;
  return table.otherwise;
}

// The code of "response" 3 by its "extended".
codes::ResultCode extendedCode(std::int32_t extended);

// The code an answer gives, or none when it says to go on.
template <int N>
std::optional<codes::ResultCode> answerCode(const Table<AnswerRow, N>& table, std::int32_t response,
                                            std::int32_t extended) {
  Outcome outcome = table.otherwise;
  for (const AnswerRow& row : table.rows) {
    if (row.response != response || (row.extended != kAny && row.extended != extended)) continue;
    outcome = row.code;
    break;
  }
  if (const codes::ResultCode* code = std::get_if<codes::ResultCode>(&outcome)) return *code;
  if (std::get<Marker>(outcome) == Marker::byExtended) return extendedCode(extended);
  return std::nullopt;
}

}  // namespace device
