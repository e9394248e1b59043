#pragma once
// The library's exports: one row each, in the order load resolves them, with
// the shape of the operation ZelvarIntf offers for it. A new export is one
// row here (and a C type below when its shape is new).
#include <cstdint>
#include <iterator>

// X(slot, export, shape, operation). Shapes:
//   Own              written by hand (version, open, close, the task query)
//   Bound            resolved so the library is whole, no operation
//   Read             int op(handle, result): the answer text on success
//   EnterExit        int op(handle)
//   Task             int op(handle, result): a task without a request
//   TaskWithRequest  int op(handle, request, result)
#define ZELVAR_EXPORTS(X)                                                               \
  X(kVersion, "zelvar3_version", Own, version)                                          \
  X(kGetInfo, "zelvar3_get_info", Read, getInfo)                                        \
  X(kGetState, "zelvar3_get_state", Read, getState)                                     \
  X(kGetFdState, "zelvar3_get_fdstate", Read, getFdState)                               \
  X(kGetFdTag, "zelvar3_get_fdtag", Bound, getFdTag)                                    \
  X(kOpen, "zelvar3_open", Own, open)                                                   \
  X(kClose, "zelvar3_close", Own, close)                                                \
  X(kFremuQuery, "zelvar3_fremu_query", Own, poll)                                      \
  X(kFremuEnter, "zelvar3_fremu_enter", EnterExit, fremuEnter)                          \
  X(kFremuExit, "zelvar3_fremu_exit", EnterExit, fremuExit)                             \
  X(kFremuOpenShift, "zelvar3_fremu_open_shift", TaskWithRequest, fremuOpenShift)       \
  X(kFremuCloseShift, "zelvar3_fremu_close_shift", TaskWithRequest, fremuCloseShift)    \
  X(kFremuOpenDoc, "zelvar3_fremu_open_doc", TaskWithRequest, fremuOpenDoc)             \
  X(kFremuCloseDoc, "zelvar3_fremu_close_doc", TaskWithRequest, fremuCloseDoc)          \
  X(kFremuCancelDoc, "zelvar3_fremu_cancel_doc", Task, fremuCancelDoc)                  \
  X(kFremuPrint, "zelvar3_fremu_print", TaskWithRequest, fremuPrint)                    \
  X(kFremuAddItem, "zelvar3_fremu_add_item", TaskWithRequest, fremuAddItem)             \
  X(kFremuAddText, "zelvar3_fremu_add_text", TaskWithRequest, fremuAddText)             \
  X(kFremuReportX, "zelvar3_fremu_report_x", Task, fremuReportX)                        \
  X(kFremuReportState, "zelvar3_fremu_report_state", Task, fremuReportState)            \
  X(kFremuRegistration, "zelvar3_fremu_registration", TaskWithRequest, fremuRegistration) \
  X(kFremuSetAgent, "zelvar3_fremu_set_agent", TaskWithRequest, fremuSetAgent)          \
  X(kFremuCloseArchive, "zelvar3_fremu_close_archive", TaskWithRequest, fremuCloseArchive) \
  X(kFremuPrintDoc, "zelvar3_fremu_print_doc", TaskWithRequest, fremuPrintDoc)

namespace device {

#define ZELVAR_EXPORT_SLOT(slot, name, shape, operation) slot,
enum Export : int { ZELVAR_EXPORTS(ZELVAR_EXPORT_SLOT) kExportCount };
#undef ZELVAR_EXPORT_SLOT

enum class Shape : std::uint8_t { Own, Bound, Read, EnterExit, Task, TaskWithRequest };

#define ZELVAR_EXPORT_NAME(slot, name, shape, operation) name,
inline constexpr const char* kExportNames[] = {ZELVAR_EXPORTS(ZELVAR_EXPORT_NAME)};
#undef ZELVAR_EXPORT_NAME

#define ZELVAR_EXPORT_SHAPE(slot, name, shape, operation) Shape::shape,
inline constexpr Shape kExportShapes[] = {ZELVAR_EXPORTS(ZELVAR_EXPORT_SHAPE)};
#undef ZELVAR_EXPORT_SHAPE

static_assert(std::size(kExportNames) == kExportCount && std::size(kExportShapes) == kExportCount,
              "one name and one shape per slot");

constexpr bool isTask(Export slot) {
  return kExportShapes[slot] == Shape::Task || kExportShapes[slot] == Shape::TaskWithRequest;
}

using VersionFn = int (*)(int* major, int* minor, int* patch, int* build);
using OpenFn = int (*)(const char* connection, std::uint16_t timeout, const char** response);
using CloseFn = int (*)(int handle);
using ReadFn = int (*)(int handle, std::uint16_t timeout, const char** response);
using QueryFn = int (*)(int handle, std::uint16_t timeout, int task, const char** response);
using TaskRequestFn = int (*)(int handle, std::uint16_t timeout, int* task, const char* request,
                              const char** response);
using TaskFn = int (*)(int handle, std::uint16_t timeout, int* task, const char** response);

}  // namespace device
