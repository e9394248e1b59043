/*
 * Declares the C interface through which a driver talks to the register. zelvar3_open gives a
 * handle that the other device calls take, and answers come back as JSON text through response.
 * Operations that run as tasks also give a task number, which zelvar3_fremu_query asks about.
 */
#pragma once
// The 24 functions of the device library, as the register offers them.
#include <cstdint>

#include "zelvar3_emulator.h"

// Device functions share the export macro of the control functions, so both get C linkage and
// unmangled names.
#define ZELVAR3_API ZELVAR3EMU_API

ZELVAR3_API int zelvar3_version(int* major, int* minor, int* patch, int* build);
// The handle is the return value; 0 means that no register answered.
ZELVAR3_API int zelvar3_open(const char* connection, uint16_t timeout, const char** response);
ZELVAR3_API int zelvar3_close(int handle);
ZELVAR3_API int zelvar3_get_info(int handle, uint16_t timeout, const char** response);
ZELVAR3_API int zelvar3_get_state(int handle, uint16_t timeout, const char** response);
ZELVAR3_API int zelvar3_get_fdstate(int handle, uint16_t timeout, const char** response);
ZELVAR3_API int zelvar3_get_fdtag(int handle, uint16_t timeout, int tag, const char** response);
ZELVAR3_API int zelvar3_fremu_enter(int handle, uint16_t timeout, const char** response);
ZELVAR3_API int zelvar3_fremu_exit(int handle, uint16_t timeout, const char** response);
// task is a number given out on the same connection; a restart drops the connection together with
// its tasks.
ZELVAR3_API int zelvar3_fremu_query(int handle, uint16_t timeout, int task, const char** response);

// One macro keeps these signatures identical: task and response are outputs, request is the JSON
// input.
#define ZELVAR3_TASK_WITH_REQUEST(name) \
  ZELVAR3_API int name(int handle, uint16_t timeout, int* task, const char* request, const char** response)
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_open_shift);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_close_shift);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_open_doc);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_close_doc);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_add_item);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_add_text);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_print);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_print_doc);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_registration);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_set_agent);
ZELVAR3_TASK_WITH_REQUEST(zelvar3_fremu_close_archive);

// The same shape without a request, for operations that take no parameters.
#define ZELVAR3_TASK(name) ZELVAR3_API int name(int handle, uint16_t timeout, int* task, const char** response)
ZELVAR3_TASK(zelvar3_fremu_report_x);
ZELVAR3_TASK(zelvar3_fremu_report_state);
ZELVAR3_TASK(zelvar3_fremu_cancel_doc);
