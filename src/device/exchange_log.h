#pragma once
// One record per call into the device library, with what it answered, so
// that a day can be replayed from its log (zelvar_console replay):
//   "<export> <returned> <task number> =<answer text>"   ("-" for no text)
//   "<export> threw <text>"   (an exception out of the library)
// under "ZelvarIntf::exchange"; the log makes the text one line (zlog/escape.h).
#include <exception>
#include <string>

#include "device/zelvar_exports.h"

namespace device {

void logExchange(Export slot, int returned, int task, const char* answer);
// An exception the library let out of the export, as its answer:
// "<export> threw <what>", the cause of the host call's failure.
void logThrew(Export slot, const char* what);

// Called in a handler of the exception the library let out of `slot`: logs
// it as the export's answer and lets it go on to the caller as it was.
[[noreturn]] void rethrowLogged(Export slot);

// Calls the library; an exception it throws is logged as the export's answer
// and goes on to the caller as it was.
template <typename Call>
auto throughLibrary(Export slot, Call&& call) -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    rethrowLogged(slot);
  }
}
// With a code other than 0: the exchange just logged on this thread is the
// answer that failed the device call (lost, malformed, refused), graded with
// the host call's end when that is false (zlog::markCause).
void gradeFailedAnswer(int code);
// zelvar3_version: its four numbers as the answer "major.minor.patch.build".
void logVersion(int returned, int major, int minor, int patch, int build);

}  // namespace device
