#include "device/answer_codes.h"

#include "device/result_code.h"

namespace device {

const Table<ValueRow, 1> kReadResults = {{{-1, kInvalidDeviceId}}, kProtocolError};
const Table<ValueRow, 2> kTaskResults = {{{-1, kInvalidDeviceId}, {-8, kInputParametersError}},
                                          kProtocolError};
const Table<ValueRow, 1> kCloseResults = {{{-1, kInvalidDeviceId}}, kUnknownError};

const Table<AnswerRow, 2> kOpenAnswers = {
    {{1, kAny, kProtocolError}, {7, kAny, kIncompatibleVersion}}, kGoOn};

// A read answer is success only with response 0: a refusal would otherwise
// hand the caller an empty record as the device's data.
const Table<AnswerRow, 6> kReadAnswers = {{{0, kAny, kOk},
                                           {1, kAny, kProtocolError},
                                           {2, kAny, kInputParametersError},
                                           {3, kAny, kByExtended},
                                           {4, kAny, kWrongSerialNumber},
                                           {7, kAny, kIncompatibleVersion}},
                                          kUnknownError};

const Table<AnswerRow, 6> kEnterExitAnswers = {{{3, 101, kOk},
                                                {0, kAny, kOk},
                                                {1, kAny, kProtocolError},
                                                {3, kAny, kOperationFails},
                                                {4, kAny, kWrongSerialNumber},
                                                {7, kAny, kIncompatibleVersion}},
                                               kUnknownError};

const Table<AnswerRow, 5> kFirstTaskAnswers = {{{1, kAny, kProtocolError},
                                                {2, kAny, kInputParametersError},
                                                {3, kAny, kByExtended},
                                                {4, kAny, kWrongSerialNumber},
                                                {7, kAny, kIncompatibleVersion}},
                                               kGoOn};

// A final answer that no row covers is a failure, not success: response 2
// is refused input as in the first answer, anything else is unknown.
const Table<AnswerRow, 7> kPollAnswers = {{{3, 103, kGoOn},
                                           {0, 0, kOk},
                                           {1, kAny, kProtocolError},
                                           {2, kAny, kInputParametersError},
                                           {3, kAny, kByExtended},
                                           {4, kAny, kWrongSerialNumber},
                                           {7, kAny, kIncompatibleVersion}},
                                          kUnknownError};

namespace {

const ValueRow kExtendedCodes[] = {
    {106, kInputParametersError}, {107, kShiftAlreadyOpen},    {108, kShiftTooLong},
    {109, kPaymentParametersError}, {112, kNotEnoughMoney},   {113, kOperationNotAllowed},
    {114, kShiftAlreadyClosed},
};

}  // namespace

int extendedCode(std::int32_t extended) {
  for (const ValueRow& row : kExtendedCodes)
    if (row.value == extended) return row.code;
  return kOperationFails;
}

}  // namespace device
