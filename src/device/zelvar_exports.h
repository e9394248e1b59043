#pragma once
// The library's exports: their slots in ZelvarIntf, the order they are
// resolved in, and their C shapes.
#include <cstdint>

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
  kFremuAddItem,
  kFremuAddText,
  kFremuCloseDoc,
  kFremuPrint,
  kFremuRegistration,
  kFremuSetAgent,
  kFremuCloseArchive,
  kFremuPrintDoc,
  kFremuReportX,
  kFremuReportState,
  kFremuCancelDoc,
};

struct ExportName {
  const char* name;
  Export slot;
};
// All 24, in the order load resolves them.
extern const ExportName kExportNames[24];

using VersionFn = int (*)(int* major, int* minor, int* patch, int* build);
using OpenFn = int (*)(const char* connection, std::uint16_t timeout, const char** response);
using CloseFn = int (*)(int handle);
using ReadFn = int (*)(int handle, std::uint16_t timeout, const char** response);
using QueryFn = int (*)(int handle, std::uint16_t timeout, int task, const char** response);
using TaskRequestFn = int (*)(int handle, std::uint16_t timeout, int* task, const char* request,
                              const char** response);
using TaskFn = int (*)(int handle, std::uint16_t timeout, int* task, const char** response);

}  // namespace device
