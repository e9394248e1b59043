// Construction, initialisation and destruction of the component, and the
// once-per-process start: component folder and search path.
#include "addin/addin_zelvar.h"
#include "addin/lifetime.h"
#include "config/addin_config.h"
#include "driver/description.h"
#include "driver/device_operations.h"
#include "platform/platform.h"
#include "zlog/log.h"
#include "zelvar_build_version.h"

AddInZelvar::AddInZelvar() {
  config::AddInConfig config;
  // Without a program-data folder there is no configuration to trust: no
  // log is kept, and Init loads nothing.
  if (!config.available()) {
    driver::setLog(device, false, {});
    return;
  }
  // A configuration file the rules refuse configures nothing, and is not
  // rewritten: the log stays off with the reason.
  if (!config.refusal().empty()) {
    zlog::keepOff("the configuration file is not read: " + config.refusal());
    driver::setLog(device, false, {});
    return;
  }
  platform::WideString logPath = config.getLogPath();
  if (logPath.empty()) {
    logPath = config.defaultLogPath();
    config.setLogPath(logPath);
    config.setLogEnabled(true);
    config.save();
  }
  const bool logEnabled = config.isLogEnabled();
  if (logEnabled) {
    zlog::Settings log;
    log.path = logPath;
    log.maxBytes = config.logMaxBytes();
    log.maxFiles = config.logMaxFiles();
    log.maskPersonalData = config.maskPersonalData();
    zlog::setUp(log);
  }
  // Reported on only while records are written somewhere.
  driver::setLog(device, logEnabled && zlog::enabled(), logPath);
  ZLOG("log started: AddInZelvar " ZELVAR_VERSION " (commit " ZELVAR_COMMIT ")");
  // A fixed record of every 64-bit build, Linux included: readers of the log
  // match this exact text, though it names neither the system nor the word
  // size. The 32-bit build writes none.
  if (sizeof(void*) == 8) ZLOG("Win32");
  ZLOG(zlog::masksPersonalData() ? "buyers' personal data masked"
                                 : "buyers' personal data NOT masked: mask_personal_data is off");
  zlog::flush();
}

// A call still running on another thread ends first; a device still open is
// left as Close leaves it. The binding goes; the device library it loaded
// stays in the process.
AddInZelvar::~AddInZelvar() {
  try {
    std::lock_guard<std::mutex> running(callLock);
    driver::leaveOpenDevice(device);
  } catch (...) {
  }
}

bool AddInZelvar::initialise(void* hostConnection) {
  try {
    config::AddInConfig config;
    // A library path read relative to the host's current folder could name
    // any file: without a program-data folder nothing is loaded.
    if (config.available()) {
      driver::loadLibrary(device, config::readLibraryPath());
      driver::setRecordFolder(device, config.folder());
    }
  } catch (...) {
  }
  zlog::flush();
  // The host's connection is never called back: only its presence counts.
  return hostConnection != nullptr;
}

namespace addin {

namespace {
const platform::WideString kPathVariable = {'P', 'A', 'T', 'H'};
constexpr platform::WideChar kDriveMark = ':';

// The directory of a library path: the text before its last slash or
// backslash. A root keeps its separator: "C:" alone would name the current
// folder of drive C, and an empty element the current folder itself.
bool directoryOf(const platform::WideString& path, platform::WideString& directory) {
  const size_t cut = path.find_last_of(platform::WideString{'\\', '/'});
  if (cut == platform::WideString::npos) return false;
  directory = path.substr(0, cut);
  if (directory.empty() || directory.back() == kDriveMark) directory = path.substr(0, cut + 1);
  return true;
}
}  // namespace

void extendSearchPath() {
  try {
    platform::WideString current;
    if (!platform::getEnv(kPathVariable, current)) return;
    { config::AddInConfig config; }
    platform::WideString directory;
    if (!directoryOf(config::readLibraryPath(), directory)) return;
    const platform::WideString first = current.substr(0, current.find(platform::kListSeparator));
    if (platform::samePathText(first, directory)) return;
    platform::setEnv(kPathVariable, directory + platform::kListSeparator + current);
  } catch (...) {
  }
}

void startProcessOnce() {
  // A function-local static: later and concurrent callers wait for the first.
  static const bool started = (extendSearchPath(), true);
  (void)started;
}

}  // namespace addin
