#include "device/zelvar_intf.h"

#include "codes/result_codes.h"
#include "device/answer_codes.h"
#include "device/answer_status.h"
#include "device/exchange_log.h"
#include "device/zelvar_exports.h"
#include "device/zelvar_records.h"
#include "platform/utf.h"
#include "zlog/log.h"

namespace device {

void ZelvarIntf::load(const platform::WideString& path) {
  if (bound) return;
  if (module) {
    platform::freeModule(module);
    module = nullptr;
    slots.fill(nullptr);
  }
  ZLOG("Search library in ", platform::utf16ToUtf8(path));
  // The system loader would wait on a FIFO for good and read a device
  // without end; a missing path still goes to it, which may search for it.
  const platform::FileKind kind = platform::fileKind(path);
  if (kind == platform::FileKind::folder || kind == platform::FileKind::other) {
    ZLOG("Load library error: ",
         kind == platform::FileKind::folder ? "a folder" : "not a regular file");
    return;
  }
  zlog::flush();  // loading runs the library's own start-up code
  module = platform::loadModule(path);
  if (!module) {
    const unsigned long error = platform::lastError();
    ZLOG("Load library error:", error);
    return;
  }
  bool all = true;
  for (int index = 0; index < kExportCount; ++index) {
    slots[index] = platform::findSymbol(module, exportName(static_cast<Export>(index)));
    if (!slots[index]) {
      all = false;
      ZLOG("procedure not found");
    }
  }
  bound = all;
}

std::string ZelvarIntf::version() const {
  if (!bound) return std::string();
  int major = 0, minor = 0, patch = 0, build = 0;
  const int returned =
      throughLibrary(kVersion, [&] { return slot<VersionFn>(kVersion)(&major, &minor, &patch, &build); });
  logVersion(returned, major, minor, patch, build);
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

Reply ZelvarIntf::open(const std::string& connection, const std::string& expectedSerial) {
  Reply reply;
  if (!bound) return reply.code = codes::kLibraryNotLoaded, reply;
  ZLOG(connection);
  // Another connection may be another register: its tasks are timed anew.
  timings = {};
  pace = {};
  const char* text = nullptr;
  const int opened =
      throughLibrary(kOpen, [&] { return slot<OpenFn>(kOpen)(connection.c_str(), kDeviceTimeout, &text); });
  logExchange(kOpen, opened, 0, text);
  if (opened <= 0) gradeFailedAnswer(opened == 0 ? codes::kUnknownError : codes::kProtocolError);
  ZLOG(opened);
  if (opened == 0) return reply.code = codes::kUnknownError, reply;
  if (opened < 0) return reply.code = codes::kProtocolError, reply;
  reply.handle = opened;

  const ZelvarResponseOpen answer(text, use::connection);
  const std::optional<codes::ResultCode> code =
      answer.valid() ? answerCode(kOpenAnswers, answer.response, answer.extended) : codes::kProtocolError;
  if (code) gradeFailedAnswer(*code);
  if (code) {
    // A connection whose answer failed is of no use to anyone: end it here.
    logExchange(kClose, throughLibrary(kClose, [&] { return slot<CloseFn>(kClose)(opened); }), 0, nullptr);
    reply.handle = 0;
    return reply.code = *code, reply;
  }
  if (answer.serial.value != expectedSerial) {
    gradeFailedAnswer(codes::kWrongSerialNumber);
    return reply.code = codes::kWrongSerialNumber, reply;
  }
  reply.text = text;
  return reply;
}

// The quick scan spares most of the work of a full parse; the full reader runs when the scan
// cannot make out the numbers, and then decides whether the answer is valid.
bool ZelvarIntf::readStatus(const char* text, std::int32_t& response, std::int32_t& extended) {
  if (scanStatus(text, response, extended)) return true;
  const ZelvarResponse answer(text);
  response = answer.response;
  extended = answer.extended;
  return answer.valid();
}

Reply ZelvarIntf::close(std::int32_t handle) {
  Reply reply;
  if (!bound) return reply.code = codes::kLibraryNotLoaded, reply;
  const int closed = throughLibrary(kClose, [&] { return slot<CloseFn>(kClose)(handle); });
  logExchange(kClose, closed, 0, nullptr);
  reply.code = resultCode(kCloseResults, closed);
  return reply;
}

Reply ZelvarIntf::answerCall(int index, std::int32_t handle, const AnswerCall& how) {
  Reply reply;
  if (!bound) return reply.code = codes::kLibraryNotLoaded, reply;
  readAnswer(index, handle, how, reply);
  gradeFailedAnswer(reply.code);
  return reply;
}

void ZelvarIntf::readAnswer(int index, std::int32_t handle, const AnswerCall& how, Reply& reply) {
  const char* text = nullptr;
  const int returned = throughLibrary(static_cast<Export>(index),
                                      [&] { return slot<ReadFn>(index)(handle, kDeviceTimeout, &text); });
  logExchange(static_cast<Export>(index), returned, 0, text);
  reply.gone = returned == kHandleGone;
  reply.acted = how.acts && !reply.gone;
  if ((reply.code = resultCode(kReadResults, returned))) return;
  std::int32_t response = 0, extended = 0;
  if (!readStatus(text, response, extended)) {
    reply.code = codes::kProtocolError;
    return;
  }
  reply.code = answerCode(*how.answers, response, extended).value_or(codes::kUnknownError);
  if (reply.code == codes::kOk) reply.text = text;
}

// The read and enter/exit operations; the tasks are in zelvar_tasks.cpp.
Reply ZelvarIntf::getInfo(std::int32_t handle) { return answerCall(kGetInfo, handle, kReadCall); }

Reply ZelvarIntf::getState(std::int32_t handle) { return answerCall(kGetState, handle, kReadCall); }

Reply ZelvarIntf::getFdState(std::int32_t handle) { return answerCall(kGetFdState, handle, kReadCall); }

Reply ZelvarIntf::fremuEnter(std::int32_t handle) { return answerCall(kFremuEnter, handle, kEnterExitCall); }

Reply ZelvarIntf::fremuExit(std::int32_t handle) { return answerCall(kFremuExit, handle, kEnterExitCall); }

}  // namespace device
