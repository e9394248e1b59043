// The control exports of zelvar3_emulator.h.
#include "zelvar3_emulator.h"

#include <mutex>

#include "emulator.h"

using zemu::Emulator;

namespace {

// Runs call on the one Emulator with its mutex held, so control calls and device calls take turns.
// Anything call throws is swallowed and on_failure returned instead. The decltype gives on_failure
// the type that call returns, so a fallback such as -1 or "[]" is converted to it.
template <typename Call>
auto guarded(Call call, decltype(call(Emulator::instance())) on_failure) {
  Emulator& e = Emulator::instance();
  std::lock_guard<std::mutex> lock(e.mutex());
  try {
    return call(e);
  } catch (...) {
    return on_failure;
  }
}

}  // namespace

ZELVAR3EMU_API int zelvar3emu_reset(const char* config_json) {
  return guarded([&](Emulator& e) { return e.reset(config_json); }, -1);
}

ZELVAR3EMU_API const char* zelvar3emu_journal() {
  return guarded([](Emulator& e) { return e.journal_text(); }, "[]");
}

ZELVAR3EMU_API void zelvar3emu_clear_journal() {
  // guarded needs a value type for on_failure, which a void call could not give, so the lambda
  // returns a 0 that the export drops. The other void exports do the same.
  guarded([](Emulator& e) { e.clear_journal(); return 0; }, 0);
}

ZELVAR3EMU_API int zelvar3emu_inject(const char* fault_json) {
  return guarded([&](Emulator& e) { return e.inject(fault_json); }, -1);
}

ZELVAR3EMU_API void zelvar3emu_clear_faults() {
  guarded([](Emulator& e) { e.clear_faults(); return 0; }, 0);
}

ZELVAR3EMU_API const char* zelvar3emu_tape() {
  return guarded([](Emulator& e) { return e.tape_text(); }, "");
}

ZELVAR3EMU_API const char* zelvar3emu_tape_layout() {
  return guarded([](Emulator& e) { return e.tape_layout(); }, "{}");
}

ZELVAR3EMU_API void zelvar3emu_clear_tape() {
  guarded([](Emulator& e) { e.clear_tape(); return 0; }, 0);
}

ZELVAR3EMU_API void zelvar3emu_advance_clock(long long seconds) {
  guarded([&](Emulator& e) { e.advance_clock(seconds); return 0; }, 0);
}

ZELVAR3EMU_API void zelvar3emu_restart() {
  guarded([](Emulator& e) { e.restart(); return 0; }, 0);
}

ZELVAR3EMU_API void zelvar3emu_offline(int offline) {
  // Any non-zero value means offline.
  guarded([&](Emulator& e) { e.set_offline(offline != 0); return 0; }, 0);
}
