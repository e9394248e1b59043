// A device library with every export but zelvar3_get_fdtag: binding it must fail.
extern "C" {
// C linkage leaves parameter types out of the symbol name, so a lookup by name finds these stubs
// although they take no arguments.
#define ZELVAR_STUB(name) \
  int name() { return -1; }
// Keep zelvar3_get_fdtag out of this list, and keep the other required names in, so that it stays
// the one reason binding fails.
ZELVAR_STUB(zelvar3_version)
ZELVAR_STUB(zelvar3_get_info)
ZELVAR_STUB(zelvar3_get_state)
ZELVAR_STUB(zelvar3_get_fdstate)
ZELVAR_STUB(zelvar3_open)
ZELVAR_STUB(zelvar3_close)
ZELVAR_STUB(zelvar3_fremu_query)
ZELVAR_STUB(zelvar3_fremu_enter)
ZELVAR_STUB(zelvar3_fremu_exit)
ZELVAR_STUB(zelvar3_fremu_open_shift)
ZELVAR_STUB(zelvar3_fremu_close_shift)
ZELVAR_STUB(zelvar3_fremu_open_doc)
ZELVAR_STUB(zelvar3_fremu_close_doc)
ZELVAR_STUB(zelvar3_fremu_cancel_doc)
ZELVAR_STUB(zelvar3_fremu_print)
ZELVAR_STUB(zelvar3_fremu_add_item)
ZELVAR_STUB(zelvar3_fremu_add_text)
ZELVAR_STUB(zelvar3_fremu_report_x)
ZELVAR_STUB(zelvar3_fremu_report_state)
ZELVAR_STUB(zelvar3_fremu_registration)
ZELVAR_STUB(zelvar3_fremu_set_agent)
ZELVAR_STUB(zelvar3_fremu_close_archive)
ZELVAR_STUB(zelvar3_fremu_print_doc)
}
