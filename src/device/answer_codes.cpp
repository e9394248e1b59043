/*
 * Holds the tables that translate call results and device answers into the component's result
 * codes. A value row pairs one number with a code; an answer row matches a response together with
 * an extended code, kAny accepting every extended code. The entry after the rows is the outcome
 * when none fits. An outcome can also be a marker, which gives no code by itself. Where one
 * response has both a particular and a kAny row, the particular one is listed first.
 */
#include "device/answer_codes.h"

#include "codes/result_codes.h"

namespace device {

const Table<ValueRow, 1> kReadResults = {{{kHandleGone, codes::kInvalidDeviceId}}, codes::kProtocolError};
const Table<ValueRow, 2> kTaskResults = {
    {{kHandleGone, codes::kInvalidDeviceId}, {kTaskRequestRefused, codes::kInputParametersError}}, codes::kProtocolError};
// Unlike the two tables above, the fallback here is kUnknownError, not kProtocolError.
const Table<ValueRow, 1> kCloseResults = {{{kHandleGone, codes::kInvalidDeviceId}}, codes::kUnknownError};

// Only responses 1 and 7 end an opening here; any other, even a refusal such as 3, goes on.
const Table<AnswerRow, 2> kOpenAnswers = {
    {{1, kAny, codes::kProtocolError}, {7, kAny, codes::kIncompatibleVersion}}, Marker::goOn};

// A read answer is success only with response 0: a refusal would otherwise
// hand the caller an empty record as the device's data.
const Table<AnswerRow, 6> kReadAnswers = {{{0, kAny, codes::kOk},
                                           {1, kAny, codes::kProtocolError},
                                           {2, kAny, codes::kInputParametersError},
                                           {3, kAny, Marker::byExtended},
                                           {4, kAny, codes::kWrongSerialNumber},
                                           {7, kAny, codes::kIncompatibleVersion}},
                                          codes::kUnknownError};

// Response 3 with extended code 101 counts as success. Every other response 3 is a plain
// kOperationFails, so 107 is not told apart here as extendedCode would.
const Table<AnswerRow, 6> kEnterExitAnswers = {{{3, 101, codes::kOk},
                                                {0, kAny, codes::kOk},
                                                {1, kAny, codes::kProtocolError},
                                                {3, kAny, codes::kOperationFails},
                                                {4, kAny, codes::kWrongSerialNumber},
                                                {7, kAny, codes::kIncompatibleVersion}},
                                               codes::kUnknownError};

// Response 0 has no row and therefore goes on: a first answer never yields kOk from this table.
const Table<AnswerRow, 5> kFirstTaskAnswers = {{{1, kAny, codes::kProtocolError},
                                                {2, kAny, codes::kInputParametersError},
                                                {3, kAny, Marker::byExtended},
                                                {4, kAny, codes::kWrongSerialNumber},
                                                {7, kAny, codes::kIncompatibleVersion}},
                                               Marker::goOn};

// A final answer that no row covers is a failure, not success: response 2
// is refused input as in the first answer, anything else is unknown.
const Table<AnswerRow, 7> kPollAnswers = {{{3, 103, Marker::goOn},
                                           {0, 0, codes::kOk},
                                           {1, kAny, codes::kProtocolError},
                                           {2, kAny, codes::kInputParametersError},
                                           {3, kAny, Marker::byExtended},
                                           {4, kAny, codes::kWrongSerialNumber},
                                           {7, kAny, codes::kIncompatibleVersion}},
                                          codes::kUnknownError};

namespace {

// Extended codes with a result code of their own; the numbers have gaps, so the table is searched
// by value, not indexed.
const ValueRow kExtendedCodes[] = {
    {106, codes::kInputParametersError},   {107, codes::kShiftAlreadyOpen},
    {108, codes::kShiftTooLong},           {109, codes::kPaymentParametersError},
    {112, codes::kNotEnoughMoney},         {113, codes::kOperationNotAllowed},
    {114, codes::kShiftAlreadyClosed},
};

}  // namespace

// For example, 108 gives kShiftTooLong, while 110 has no row and gives kOperationFails, so the
// caller gets a failure code for any input.
codes::ResultCode extendedCode(std::int32_t extended) {
  for (const ValueRow& row : kExtendedCodes)
    if (row.value == extended) return row.code;
  return codes::kOperationFails;
}

}  // namespace device
