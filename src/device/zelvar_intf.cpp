#include "device/zelvar_intf.h"

#include "config/log.h"
#include "device/answer_status.h"
#include "device/answer_codes.h"
#include "device/result_code.h"
#include "device/zelvar_exports.h"
#include "device/zelvar_records.h"
#include "platform/utf.h"

namespace device {

const ExportName kExportNames[24] = {
    {"zelvar3_version", kVersion},
    {"zelvar3_get_info", kGetInfo},
    {"zelvar3_get_state", kGetState},
    {"zelvar3_get_fdstate", kGetFdState},
    {"zelvar3_get_fdtag", kGetFdTag},
    {"zelvar3_open", kOpen},
    {"zelvar3_close", kClose},
    {"zelvar3_fremu_query", kFremuQuery},
    {"zelvar3_fremu_enter", kFremuEnter},
    {"zelvar3_fremu_exit", kFremuExit},
    {"zelvar3_fremu_open_shift", kFremuOpenShift},
    {"zelvar3_fremu_close_shift", kFremuCloseShift},
    {"zelvar3_fremu_open_doc", kFremuOpenDoc},
    {"zelvar3_fremu_close_doc", kFremuCloseDoc},
    {"zelvar3_fremu_cancel_doc", kFremuCancelDoc},
    {"zelvar3_fremu_print", kFremuPrint},
    {"zelvar3_fremu_add_item", kFremuAddItem},
    {"zelvar3_fremu_add_text", kFremuAddText},
    {"zelvar3_fremu_report_x", kFremuReportX},
    {"zelvar3_fremu_report_state", kFremuReportState},
    {"zelvar3_fremu_registration", kFremuRegistration},
    {"zelvar3_fremu_set_agent", kFremuSetAgent},
    {"zelvar3_fremu_close_archive", kFremuCloseArchive},
    {"zelvar3_fremu_print_doc", kFremuPrintDoc},
};

}  // namespace device

using namespace device;

void ZelvarIntf::load(const platform::WideString& path) {
  if (bound) return;
  if (module) {
    platform::freeModule(module);
    module = nullptr;
    slots.fill(nullptr);
  }
  ZLOG("ZelvarIntf::load", "Search library in ", platform::utf16ToUtf8(path));
  // The system loader would wait on a FIFO for good and read a device
  // without end; a missing path still goes to it, which may search for it.
  const platform::FileKind kind = platform::fileKind(path);
  if (kind == platform::FileKind::folder || kind == platform::FileKind::other) {
    ZLOG("ZelvarIntf::load", "Load library error: ",
         kind == platform::FileKind::folder ? "a folder" : "not a regular file");
    return;
  }
  zlog::flush();  // loading runs the library's own start-up code
  module = platform::loadModule(path);
  if (!module) {
    const unsigned long error = platform::lastError();
    ZLOG("ZelvarIntf::load", "Load library error:", error);
    return;
  }
  bool all = true;
  for (const ExportName& e : kExportNames) {
    slots[e.slot] = platform::findSymbol(module, e.name);
    if (!slots[e.slot]) {
      all = false;
      ZLOG("ZelvarIntf::load", "procedure not found");
    }
  }
  bound = all;
}

std::string ZelvarIntf::version() const {
  if (!bound) return std::string();
  int major = 0, minor = 0, patch = 0, build = 0;
  slot<VersionFn>(kVersion)(&major, &minor, &patch, &build);
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

int ZelvarIntf::open(const std::string& connection, const std::string& expectedSerial,
                     std::int32_t& handle, std::string* result) {
  if (!bound) return kLibraryNotLoaded;
  ZLOG("ZelvarIntf::open", connection);
  // Another connection may be another register: its tasks are timed anew.
  timings = {};
  pace = {};
  const char* text = nullptr;
  const int opened = slot<OpenFn>(kOpen)(connection.c_str(), kDeviceTimeout, &text);
  ZLOG("ZelvarIntf::open", opened);
  if (opened == 0) return kUnknownError;
  if (opened < 0) return kProtocolError;
  handle = opened;

  const ZelvarResponseOpen answer(text);
  int code = answer.valid() ? answerCode(kOpenAnswers, answer.response, answer.extended)
                            : kProtocolError;
  if (code != kGoOn) {
    // A connection whose answer failed is of no use to anyone: end it here.
    slot<CloseFn>(kClose)(handle);
    handle = 0;
    return code;
  }
  if (answer.serial != expectedSerial) return kWrongSerialNumber;
  if (result) *result = text;
  return kOk;
}

bool ZelvarIntf::readStatus(const char* text, std::int32_t& response, std::int32_t& extended) {
  if (device::scanStatus(text, response, extended)) return true;
  const ZelvarResponse answer(text);
  response = answer.response;
  extended = answer.extended;
  return answer.valid();
}

int ZelvarIntf::close(std::int32_t handle) {
  if (!bound) return kLibraryNotLoaded;
  return resultCode(kCloseResults, slot<CloseFn>(kClose)(handle));
}

int ZelvarIntf::readCall(int index, std::int32_t handle, std::string* result) {
  if (!bound) return kLibraryNotLoaded;
  const char* text = nullptr;
  if (int code = resultCode(kReadResults, slot<ReadFn>(index)(handle, kDeviceTimeout, &text)))
    return code;
  std::int32_t response = 0, extended = 0;
  if (!readStatus(text, response, extended)) return kProtocolError;
  const int code = answerCode(kReadAnswers, response, extended);
  if (code == kOk && result) *result = text;
  return code;
}

int ZelvarIntf::getInfo(std::int32_t handle, std::string* result) {
  return readCall(kGetInfo, handle, result);
}

int ZelvarIntf::getState(std::int32_t handle, std::string* result) {
  return readCall(kGetState, handle, result);
}

int ZelvarIntf::getFdState(std::int32_t handle, std::string* result) {
  return readCall(kGetFdState, handle, result);
}

int ZelvarIntf::enterExitCall(int index, std::int32_t handle) {
  if (!bound) return kLibraryNotLoaded;
  const char* text = nullptr;
  if (int code = resultCode(kReadResults, slot<ReadFn>(index)(handle, kDeviceTimeout, &text)))
    return code;
  std::int32_t response = 0, extended = 0;
  if (!readStatus(text, response, extended)) return kProtocolError;
  return answerCode(kEnterExitAnswers, response, extended);
}

int ZelvarIntf::fremuEnter(std::int32_t handle) {
  return enterExitCall(kFremuEnter, handle);
}

int ZelvarIntf::fremuExit(std::int32_t handle) {
  return enterExitCall(kFremuExit, handle);
}
