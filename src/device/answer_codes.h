#pragma once
// How library results and device answers become result codes: the tables of
// every device operation, and the lookup they share.
#include <cstdint>

namespace device {

// Outcomes besides a result code.
constexpr int kGoOn = -1;        // accepted, or still running: poll
constexpr int kByExtended = -2;  // the code of "extended" (extendedCode)
constexpr std::int32_t kAny = INT32_MIN;

// What a task export returns for a request it would not take.
constexpr int kTaskRequestRefused = -8;

// What an export with a handle returns when the library names no open
// device by it: the connection is gone (the register restarted or dropped off).
constexpr int kHandleGone = -1;

struct ValueRow {
  int value;  // what the export returned, or the "extended" number
  int code;
};

struct AnswerRow {
  std::int32_t response;
  std::int32_t extended;  // kAny matches every value
  int code;               // a result code, kGoOn or kByExtended
};

template <typename Row, int N>
struct Table {
  Row rows[N];
  int otherwise;
};

// Results of the exports other than zelvar3_open.
extern const Table<ValueRow, 1> kReadResults;    // get_*, enter, exit, query
extern const Table<ValueRow, 2> kTaskResults;    // the task exports
extern const Table<ValueRow, 1> kCloseResults;   // zelvar3_close

extern const Table<AnswerRow, 2> kOpenAnswers;       // kGoOn: go on to the serial check
extern const Table<AnswerRow, 6> kReadAnswers;       // get_info, get_state, get_fdstate
extern const Table<AnswerRow, 6> kEnterExitAnswers;  // fremu_enter, fremu_exit
extern const Table<AnswerRow, 5> kFirstTaskAnswers;  // kGoOn: the task was accepted
extern const Table<AnswerRow, 7> kPollAnswers;       // kGoOn: the task still runs

// Result of a library call other than 0; 0 for 0.
template <int N>
int resultCode(const Table<ValueRow, N>& table, int result) {
  if (result == 0) return 0;
  for (const ValueRow& row : table.rows)
    if (row.value == result) return row.code;
  return table.otherwise;
}

// The code of "response" 3 by its "extended".
int extendedCode(std::int32_t extended);

template <int N>
int answerCode(const Table<AnswerRow, N>& table, std::int32_t response, std::int32_t extended) {
  for (const AnswerRow& row : table.rows) {
    if (row.response != response || (row.extended != kAny && row.extended != extended)) continue;
    return row.code == kByExtended ? extendedCode(extended) : row.code;
  }
  return table.otherwise;
}

}  // namespace device
