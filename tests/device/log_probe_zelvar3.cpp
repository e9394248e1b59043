// A device library that looks at the driver's log when it is called: its
// zelvar3_open takes the connection text as the path of the log file and
// keeps what the file held at that moment (probe_seen gives it back).
#include <cstdio>
#include <string>

#if defined(_WIN32)
#define PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
std::string seen;
}

PROBE_EXPORT int zelvar3_open(const char* connection, int, const char** text) {
  seen.clear();
  if (std::FILE* file = connection ? std::fopen(connection, "rb") : nullptr) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      seen.append(buffer, got);
    std::fclose(file);
  }
  if (text) *text = nullptr;
  return -3;
}

PROBE_EXPORT const char* probe_seen() { return seen.c_str(); }

#define PROBE_STUB(name) \
  PROBE_EXPORT int name() { return -1; }
PROBE_STUB(zelvar3_version)
PROBE_STUB(zelvar3_get_info)
PROBE_STUB(zelvar3_get_state)
PROBE_STUB(zelvar3_get_fdstate)
PROBE_STUB(zelvar3_get_fdtag)
PROBE_STUB(zelvar3_close)
PROBE_STUB(zelvar3_fremu_query)
PROBE_STUB(zelvar3_fremu_enter)
PROBE_STUB(zelvar3_fremu_exit)
PROBE_STUB(zelvar3_fremu_open_shift)
PROBE_STUB(zelvar3_fremu_close_shift)
PROBE_STUB(zelvar3_fremu_open_doc)
PROBE_STUB(zelvar3_fremu_close_doc)
PROBE_STUB(zelvar3_fremu_cancel_doc)
PROBE_STUB(zelvar3_fremu_print)
PROBE_STUB(zelvar3_fremu_add_item)
PROBE_STUB(zelvar3_fremu_add_text)
PROBE_STUB(zelvar3_fremu_report_x)
PROBE_STUB(zelvar3_fremu_report_state)
PROBE_STUB(zelvar3_fremu_registration)
PROBE_STUB(zelvar3_fremu_set_agent)
PROBE_STUB(zelvar3_fremu_close_archive)
PROBE_STUB(zelvar3_fremu_print_doc)
