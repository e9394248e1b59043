#pragma once
// One record per call into the device library, with what it answered, so
// that a day can be replayed from its log (zelvar_console replay):
//   "<export> <returned> <task number> =<answer text>"   ("-" for no text)
// under "ZelvarIntf::exchange"; the log makes the text one line (zlog/escape.h).
#include <string>

#include "device/zelvar_exports.h"

namespace device {

void logExchange(Export slot, int returned, int task, const char* answer);
// With a code other than 0: the exchange just logged on this thread is the
// answer that failed the device call (lost, malformed, refused), graded with
// the host call's end when that is false (zlog::markCause).
void gradeFailedAnswer(int code);
// zelvar3_version: its four numbers as the answer "major.minor.patch.build".
void logVersion(int returned, int major, int minor, int patch, int build);

}  // namespace device
