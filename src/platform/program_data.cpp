/*
 * Chooses the program-data folder: the unknown flag wins, then a non-empty override, then the
 * system's answer.
 */
#include "platform/platform.h"

namespace platform {
namespace {

// A static inside the function is ready on first use, whatever the order of static initialisation.
WideString& folderOverride() {
  static WideString folder;
  return folder;
}

bool& folderUnknown() {
  static bool unknown = false;
  return unknown;
}

}  // namespace

void setProgramDataFolderOverride(const WideString& folder) { folderOverride() = folder; }

void setProgramDataFolderUnknown(bool unknown) { folderUnknown() = unknown; }

WideString programDataFolder() {
  if (folderUnknown()) return WideString();
  const WideString& folder = folderOverride();
  return folder.empty() ? systemProgramDataFolder() : folder;
}

}  // namespace platform
