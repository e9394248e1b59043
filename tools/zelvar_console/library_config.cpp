/*
 * Swaps the configuration file for one naming another library and later undoes it. pointAt first
 * leaves a saved copy or an empty marker on disk, then writes the file; restore, or the next
 * pointAt after a killed run, acts on whichever it finds.
 */
#include "library_config.h"

#include "config_files.h"
#include "system.h"
#include "texts.h"

namespace zc {

LibraryConfig::LibraryConfig() {
  folder = makerFolder("library");
  path = joinPath(folder, "config");
  savedCopy = path + ".zelvar_console-saved";
  noneMarker = path + ".zelvar_console-none";
}

std::string LibraryConfig::configuredLibrary() const {
  std::string text;
  return readFile(path, text) ? iniValue(configFileUtf8(text), "library", "path") : std::string();
}

void LibraryConfig::recoverInterruptedRun() {
  std::string earlier;
  if (readFile(savedCopy, earlier)) {
    // The copy goes only once the file is written back, so a failed write can be tried again.
    if (writeFile(path, earlier)) removeFile(savedCopy);
  } else if (fileExists(noneMarker)) {
    removeFile(path);
    removeFile(noneMarker);
  }
}

bool LibraryConfig::pointAt(const std::string& library, std::string& error) {
  // Without this, a file left by a killed run would be saved as the earlier contents.
  recoverInterruptedRun();
  std::string earlier;
  const bool had = readFile(path, earlier);
  if (had && configuredLibrary() == library) return true;  // nothing to change
  bool saved;
  if (had) {
    saved = writeFile(savedCopy, earlier);
  } else {
    // Outermost first, since each folder lies inside the one before; removeMadeFolders walks the
    // list backwards.
    for (const std::string& f : {programDataFolder(), joinPath(programDataFolder(), "Zelvar Engineering"), folder})
      if (makeFolder(f)) made.push_back(f);
    saved = writeFile(noneMarker, "");
  }
  if (!saved) {
    removeMadeFolders();
    error = say(Say::CannotWriteBeside, {path, kSeparator == '/' ? say(Say::ChooseProgramData) : std::string()});
    return false;
  }
  // Set before the write, so that restore also undoes one that failed part way.
  pointed = true;
  if (!writeFile(path, configFileText("[library]\r\npath = " + library + "\r\n"))) {
    restore();
    error = say(Say::CannotWrite, {path});
    return false;
  }
  return true;
}

void LibraryConfig::restore() {
  if (!pointed) return;
  pointed = false;
  recoverInterruptedRun();
  removeMadeFolders();
}

// A machine without the device library keeps no folder of the console's.
void LibraryConfig::removeMadeFolders() {
  for (auto f = made.rbegin(); f != made.rend(); ++f) removeEmptyFolder(*f);
  made.clear();
}

}  // namespace zc
