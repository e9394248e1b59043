#pragma once
// Control side of the simulated register. The driver never binds these; tests
// and users do. Every returned text stays valid until the next call into the
// library.

#if defined(_WIN32)
#define ZELVAR3EMU_API extern "C" __declspec(dllexport)
#else
#define ZELVAR3EMU_API extern "C" __attribute__((visibility("default")))
#endif

// Drops all state (connections, shift, documents, journal, faults, tape) and
// applies a JSON configuration; null or "" means the defaults. Keys:
//   "serial" (text), "version" ("3.1.12"), "line_length" (48),
//   "flash_bank", "flash_size", "goods_count", "boot_version" (integers),
//   "task_polls" (how many polls answer "still running", default 0),
//   "fiscal" (bool, default true: registered), "state_file", "tape_file" (paths).
// Returns 0, or -1 when the text is not a JSON object.
// Further keys: "build" (the fourth version number, 0), "task_ms" (device
// time of a task in milliseconds, 0), "connect_ms" (how long zelvar3_open
// waits, at most its time-out, before it gives 0 when no register answers;
// the library answers nothing else meanwhile; 0), "time" (seconds since 1970: the clock
// stands there and moves only by zelvar3emu_advance_clock; absent: the system
// clock), "address" (the only IPv4 address that answers; "" any),
// "ofd_connected" (true; false: fiscal documents wait unsent), the
// registration data "fd_number", "regnum", "company_name", "company_inn",
// "sale_address", "sale_location", "ofd_name", "ofd_inn", "fns_site",
// "sender_email", "automat_number", the bytes "taxcode", "agents", "fd_mode",
// "fd_ext_mode", "ffd_version", "kkt_ffd_version", and for a registered drive
// "registered_at" (seconds since 1970 of its first registration: it runs out
// 3 x 365 days later; absent: the clock's start) and "registrations" (1 to 30
// taken so far, 1), and "leave_out": the members of "data" the answers leave
// out, as the device protocol lets a register leave out any member: an
// object from an export's name (for a task, the export that started it: its
// final answer) or "*" (every export) to an array of member names, a
// counter's own members as "counter.member", e.g.
// {"zelvar3_fremu_close_shift": ["buys_return", "sales.check_total"]}. An unknown key or a
// value of the wrong type or range also gives -1, and then nothing changes.
// With "state_file", the register continues from that file when it reads.
ZELVAR3EMU_API int zelvar3emu_reset(const char* config_json);

// Every call so far, oldest first, as a JSON array of
//   {"export": name, "handle": n, "request": text, "answer": text, "result": n}.
// Entries also hold "timeout", "task" (given out or asked about) and "note"
// (why a call was refused) where they apply; the newest 10000 are kept.
ZELVAR3EMU_API const char* zelvar3emu_journal();
ZELVAR3EMU_API void zelvar3emu_clear_journal();

// Adds a fault, given as a JSON object:
//   "export": the export it applies to (required);
//   "call": the n-th call of that export from now on, 1-based; 0 or absent: every call;
//   then one of
//     "result": the integer the export returns (the answer text is then "{}"),
//     "patch": an object merged into the answer (RFC 7386), e.g.
//              {"response":3,"extended":110} or {"data":{"line_length":"x"}},
//     "text": the answer text as given (need not be JSON),
//     "throw": a message: the export throws a std::runtime_error with it
//              (a library that lets an exception out); nothing happens.
//     "restart": true: the register restarts just before the call, as
//              zelvar3emu_restart() does; the call then runs (a call on a
//              connection finds its handle gone, -1).
// Returns 0, or -1 for a malformed fault.
// "result" and "text" replace the call: the register does nothing (a task
// export gives task 0; "text" comes with the result 0). A "patch" lets the
// call run and patches its answer; when the patched answer's "response" is
// then neither absent, null nor 0, the call is undone (zelvar3_open keeps its
// connection). zelvar3_close takes only "result", zelvar3_version no "text"
// or "throw"
// (its patch changes the numbers: {"major":..,"minor":..,"patch":..,"build":..}).
// Of several faults due on one call the earliest injected applies.
ZELVAR3EMU_API int zelvar3emu_inject(const char* fault_json);
ZELVAR3EMU_API void zelvar3emu_clear_faults();

// The printed tape: every printed line, each ending in "\n".
ZELVAR3EMU_API const char* zelvar3emu_tape();
ZELVAR3EMU_API void zelvar3emu_clear_tape();
// How the tape's text is laid out, as byte offsets into zelvar3emu_tape()'s
// text: {"documents": [{"at": n, "fd": fiscal document number or null}],
//        "barcodes": [{"begin": n, "end": n, "type": "EAN-13", "value": text}]}.
// A document runs from its "at" to the next one's; loose lines printed one
// by one make one document; a barcode's lines are [begin, end) with the
// exact value it encodes. Cleared with the tape.
ZELVAR3EMU_API const char* zelvar3emu_tape_layout();

// Moves the register's clock forward (seconds may be negative).
ZELVAR3EMU_API void zelvar3emu_advance_clock(long long seconds);

// The register restarts, as after a power cut or a paper jam: every
// connection is dropped (its handle answers -1 from now on, and handles are
// never given out again) with its tasks, while the register keeps its state,
// an open document included. Noted in the journal.
ZELVAR3EMU_API void zelvar3emu_restart();
// Non-zero: the register is off or off the network. Every connection is
// dropped, zelvar3_open gives 0 and every handle answers -1 until it is
// switched back with 0; the register keeps its state. Noted in the journal.
ZELVAR3EMU_API void zelvar3emu_offline(int offline);
