#include "device/exchange_log.h"

#include <exception>

#include "codes/result_codes.h"
#include "zlog/log.h"

namespace device {

void logExchange(Export slot, int returned, int task, const char* answer) {
  if (!zlog::enabled() || slot < 0 || slot >= kExportCount) return;
  ZLOG_AS("ZelvarIntf::exchange", exportName(slot), " ", returned, " ", task, " ",
          answer ? "=" + std::string(answer) : std::string("-"));
}

void logThrew(Export slot, const char* what) {
  if (!zlog::enabled() || slot < 0 || slot >= kExportCount) return;
  ZLOG_AS("ZelvarIntf::exchange", exportName(slot), " threw ", what ? what : "");
  zlog::markCause("ZelvarIntf::exchange");
}

void rethrowLogged(Export slot) {
  try {
    throw;
  } catch (const std::exception& e) {
    logThrew(slot, e.what());
    throw;
  } catch (...) {
    logThrew(slot, "");
    throw;
  }
}

void gradeFailedAnswer(int code) {
  if (code != codes::kOk) zlog::markCause("ZelvarIntf::exchange");
}

void logVersion(int returned, int major, int minor, int patch, int build) {
  if (!zlog::enabled()) return;
  const std::string numbers = zlog::join(major, ".", minor, ".", patch, ".", build);
  logExchange(kVersion, returned, 0, numbers.c_str());
}

}  // namespace device
