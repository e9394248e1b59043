// The 24 device exports: each takes the lock and hands over to the register;
// nothing thrown inside gets out but an injected exception.
#include "device_exports.h"

#include <mutex>

#include "emulator.h"
#include "faults.h"

using zemu::Emulator;

namespace {

// Runs call on the shared Emulator under the same mutex as the control exports. The response
// pointer is handed over so that a failure can still be reported through the caller's answer;
// exports without an answer text pass null.
template <typename Call>
int guarded(const char** response, Call call) {
  Emulator& e = Emulator::instance();
  std::lock_guard<std::mutex> lock(e.mutex());
  try {
    return call(e);
  } catch (const zemu::InjectedException&) {
    // This handler must stand before the catch-all, which would otherwise turn an injected
    // exception into an ordinary failure. The lock is released as the exception leaves.
    throw;
  } catch (...) {
    // Runs with the mutex still held, because lock lives outside the try block.
    return e.internal_failure(response);
  }
}

}  // namespace

ZELVAR3_API int zelvar3_version(int* major, int* minor, int* patch, int* build) {
  return guarded(nullptr, [&](Emulator& e) { return e.version(major, minor, patch, build); });
}

ZELVAR3_API int zelvar3_open(const char* connection, uint16_t timeout, const char** response) {
  return guarded(response, [&](Emulator& e) { return e.open(connection, timeout, response); });
}

ZELVAR3_API int zelvar3_close(int handle) {
  return guarded(nullptr, [&](Emulator& e) { return e.close(handle); });
}

// Defines an export that takes just a handle, a time-out and an answer. #name turns the function's
// own name into the text given to plain, so the two cannot drift apart.
#define ZELVAR3_PLAIN(name)                                                                  \
  ZELVAR3_API int name(int handle, uint16_t timeout, const char** response) {                \
    return guarded(response, [&](Emulator& e) { return e.plain(#name, handle, timeout, response); }); \
  }
ZELVAR3_PLAIN(zelvar3_get_info)
ZELVAR3_PLAIN(zelvar3_get_state)
ZELVAR3_PLAIN(zelvar3_get_fdstate)
ZELVAR3_PLAIN(zelvar3_fremu_enter)
ZELVAR3_PLAIN(zelvar3_fremu_exit)

ZELVAR3_API int zelvar3_get_fdtag(int handle, uint16_t timeout, int tag, const char** response) {
  return guarded(response, [&](Emulator& e) { return e.fd_tag(handle, timeout, tag, response); });
}

ZELVAR3_API int zelvar3_fremu_query(int handle, uint16_t timeout, int task, const char** response) {
  // Here task is a number the caller passes in, while the task exports below have it as an out
  // parameter.
  return guarded(response, [&](Emulator& e) { return e.query(handle, timeout, task, response); });
}

// The header macro supplies the signature, and the body relies on its parameter names handle,
// timeout, task, request and response. The true tells task that this export has a request
// parameter, so a null request from the caller stays distinct from an export that takes none,
// which passes nullptr and false.
#define ZELVAR3_WITH_REQUEST(name)                                                                  \
  ZELVAR3_TASK_WITH_REQUEST(name) {                                                                 \
    return guarded(response,                                                                        \
                   [&](Emulator& e) { return e.task(#name, handle, timeout, task, request, true, response); }); \
  }
ZELVAR3_WITH_REQUEST(zelvar3_fremu_open_shift)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_close_shift)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_open_doc)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_close_doc)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_add_item)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_add_text)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_print)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_print_doc)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_registration)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_set_agent)
ZELVAR3_WITH_REQUEST(zelvar3_fremu_close_archive)

#define ZELVAR3_WITHOUT_REQUEST(name)                                                              \
  ZELVAR3_TASK(name) {                                                                             \
    return guarded(response,                                                                       \
                   [&](Emulator& e) { return e.task(#name, handle, timeout, task, nullptr, false, response); }); \
  }
ZELVAR3_WITHOUT_REQUEST(zelvar3_fremu_report_x)
ZELVAR3_WITHOUT_REQUEST(zelvar3_fremu_report_state)
ZELVAR3_WITHOUT_REQUEST(zelvar3_fremu_cancel_doc)
