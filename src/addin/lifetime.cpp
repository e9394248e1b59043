// Construction, initialisation and destruction of the component, and the
// search-path extension made when the library is loaded.
#include "addin/addin_zelvar.h"
#include "addin/lifetime.h"
#include "config/addin_config.h"
#include "config/log.h"
#include "device/zelvar_intf.h"
#include "platform/platform.h"

AddInZelvar::AddInZelvar() {
  AddInConfig config;
  logPath = config.getLogPath();
  if (logPath.empty()) {
    logPath = config.defaultLogPath();
    config.setLogPath(logPath);
    config.setLogEnabled(true);
    config.save();
  }
  logEnabled = config.isLogEnabled();
  if (logEnabled) zlog::setUp(logPath);
  ZLOG("AddInZelvar::AddInZelvar", "log started");
  if (sizeof(void*) == 8) ZLOG("AddInZelvar::AddInZelvar", "Win32");
  intf = std::make_unique<ZelvarIntf>();
}

// The binding goes; the device library it loaded stays in the process.
AddInZelvar::~AddInZelvar() = default;

bool AddInZelvar::Init(void* hostConnection) {
  try {
    { AddInConfig config; }
    intf->load(readLibraryPath());
    if (intf->loaded()) driverVersion = intf->version();
  } catch (...) {
  }
  connection = hostConnection;
  return connection != nullptr;
}

namespace addin {

namespace {
const platform::WideString kPathVariable = {'P', 'A', 'T', 'H'};
constexpr platform::WideChar kListSeparator = ';';

// The directory of a library path: the text before its last slash or
// backslash, or the whole path when it has neither.
platform::WideString directoryOf(const platform::WideString& path) {
  const size_t cut = path.find_last_of(platform::WideString{'\\', '/'});
  return cut == platform::WideString::npos ? path : path.substr(0, cut);
}
}  // namespace

void extendSearchPath() {
  try {
    platform::WideString current;
    if (!platform::getEnv(kPathVariable, current)) return;
    { AddInConfig config; }
    const platform::WideString directory = directoryOf(readLibraryPath());
    // An empty element would let the loader search the current directory.
    if (directory.empty()) return;
    const platform::WideString first = current.substr(0, current.find(kListSeparator));
    if (first == directory) return;
    platform::setEnv(kPathVariable, directory + kListSeparator + current);
  } catch (...) {
  }
}

}  // namespace addin
