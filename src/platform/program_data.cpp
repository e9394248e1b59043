#include "platform/platform.h"

namespace platform {
namespace {

WideString& folderOverride() {
  static WideString folder;
  return folder;
}

}  // namespace

void setProgramDataFolderOverride(const WideString& folder) { folderOverride() = folder; }

WideString programDataFolder() {
  const WideString& folder = folderOverride();
  return folder.empty() ? systemProgramDataFolder() : folder;
}

}  // namespace platform
