/*
 * Maps task export names to the functions that carry them out, and holds the state checks those
 * functions share. A check gives an empty Refusal when the operation may go on, or the failed
 * Outcome to return as it is. The checks just read the register.
 */
#include "operations.h"

namespace zemu {
namespace {

struct Entry {
  const char* export_name;
  Operation operation;
};

// Names are compared whole, so a new task export needs an entry here with exactly its spelling.
const Entry kOperations[] = {
    {"zelvar3_fremu_open_shift", open_shift},     {"zelvar3_fremu_close_shift", close_shift},
    {"zelvar3_fremu_report_x", report_x},         {"zelvar3_fremu_report_state", report_state},
    {"zelvar3_fremu_open_doc", open_doc},         {"zelvar3_fremu_add_item", add_item},
    {"zelvar3_fremu_add_text", add_text},         {"zelvar3_fremu_set_agent", set_agent},
    {"zelvar3_fremu_close_doc", close_doc},       {"zelvar3_fremu_cancel_doc", cancel_doc},
    {"zelvar3_fremu_print", print},               {"zelvar3_fremu_print_doc", print_doc},
    {"zelvar3_fremu_registration", registration}, {"zelvar3_fremu_close_archive", close_archive},
};

// Wraps the Outcome in a Refusal so that both arms of the conditional expressions below fit one
// type.
Refusal refusal(int extended, const char* note) { return failed(extended, note); }

}  // namespace

Operation find_task_operation(const std::string& export_name) {
  for (const Entry& e : kOperations)
    if (export_name == e.export_name) return e.operation;
  return nullptr;
}

Refusal unless_fiscal(const Register& r) {
  return r.drive.fiscal() ? std::nullopt : refusal(kNotAllowed, "the register is not registered");
}

Refusal if_document_open(const Register& r) {
  return r.document.open ? refusal(kNotAllowed, "a document is open") : std::nullopt;
}

Refusal unless_shift_works(const Register& r) {
  switch (shift_state(r)) {
    case kShiftClosed: return refusal(kShiftAlreadyClosed, "the shift is closed");
    case kShiftExpired: return refusal(kShiftTooLong, "the shift is open for 24 hours or more");
    default: return std::nullopt;
  }
}

Refusal if_shift_open(const Register& r) {
  // An expired shift counts as open here, since it still has to be closed.
  return shift_state(r) != kShiftClosed ? refusal(kNotAllowed, "the shift is open") : std::nullopt;
}

}  // namespace zemu
