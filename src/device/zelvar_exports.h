#pragma once
// The library's exports: one row each, in the order load resolves them, with
// the shape of its call. ZelvarIntf has one named operation per export that
// has an operation (zelvar_intf.h). A new export is a slot, a row here and
// its operation (and a C type below when its shape is new).
#include <cstdint>
#include <iterator>

namespace device {

enum Export : int {
  kVersion,
  kGetInfo,
  kGetState,
  kGetFdState,
  kGetFdTag,
  kOpen,
  kClose,
  kFremuQuery,
  kFremuEnter,
  kFremuExit,
  kFremuOpenShift,
  kFremuCloseShift,
  kFremuOpenDoc,
  kFremuCloseDoc,
  kFremuCancelDoc,
  kFremuPrint,
  kFremuAddItem,
  kFremuAddText,
  kFremuReportX,
  kFremuReportState,
  kFremuRegistration,
  kFremuSetAgent,
  kFremuCloseArchive,
  kFremuPrintDoc,
  kExportCount
};

// Shapes:
//   Own              written by hand (version, open, close, the task query)
//   Bound            resolved so the library is whole, no operation
//   Read             int op(handle, result): the answer text on success
//   EnterExit        int op(handle)
//   Task             int op(handle, result): a task without a request
//   TaskWithRequest  int op(handle, request, result)
enum class Shape : std::uint8_t { Own, Bound, Read, EnterExit, Task, TaskWithRequest };

struct ExportRow {
  Export slot;
  const char* name;
  Shape shape;
};

inline constexpr ExportRow kExports[] = {
    {kVersion, "zelvar3_version", Shape::Own},
    {kGetInfo, "zelvar3_get_info", Shape::Read},
    {kGetState, "zelvar3_get_state", Shape::Read},
    {kGetFdState, "zelvar3_get_fdstate", Shape::Read},
    {kGetFdTag, "zelvar3_get_fdtag", Shape::Bound},
    {kOpen, "zelvar3_open", Shape::Own},
    {kClose, "zelvar3_close", Shape::Own},
    {kFremuQuery, "zelvar3_fremu_query", Shape::Own},
    {kFremuEnter, "zelvar3_fremu_enter", Shape::EnterExit},
    {kFremuExit, "zelvar3_fremu_exit", Shape::EnterExit},
    {kFremuOpenShift, "zelvar3_fremu_open_shift", Shape::TaskWithRequest},
    {kFremuCloseShift, "zelvar3_fremu_close_shift", Shape::TaskWithRequest},
    {kFremuOpenDoc, "zelvar3_fremu_open_doc", Shape::TaskWithRequest},
    {kFremuCloseDoc, "zelvar3_fremu_close_doc", Shape::TaskWithRequest},
    {kFremuCancelDoc, "zelvar3_fremu_cancel_doc", Shape::Task},
    {kFremuPrint, "zelvar3_fremu_print", Shape::TaskWithRequest},
    {kFremuAddItem, "zelvar3_fremu_add_item", Shape::TaskWithRequest},
    {kFremuAddText, "zelvar3_fremu_add_text", Shape::TaskWithRequest},
    {kFremuReportX, "zelvar3_fremu_report_x", Shape::Task},
    {kFremuReportState, "zelvar3_fremu_report_state", Shape::Task},
    {kFremuRegistration, "zelvar3_fremu_registration", Shape::TaskWithRequest},
    {kFremuSetAgent, "zelvar3_fremu_set_agent", Shape::TaskWithRequest},
    {kFremuCloseArchive, "zelvar3_fremu_close_archive", Shape::TaskWithRequest},
    {kFremuPrintDoc, "zelvar3_fremu_print_doc", Shape::TaskWithRequest},
};

constexpr bool slotsInOrder() {
  for (std::size_t i = 0; i < std::size(kExports); ++i)
    if (kExports[i].slot != static_cast<Export>(i)) return false;
  return std::size(kExports) == kExportCount;
}
static_assert(slotsInOrder(), "one row per slot, in slot order");

constexpr const char* exportName(Export slot) { return kExports[slot].name; }
constexpr Shape exportShape(Export slot) { return kExports[slot].shape; }

constexpr bool isTask(Export slot) {
  return exportShape(slot) == Shape::Task || exportShape(slot) == Shape::TaskWithRequest;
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
