#pragma once
// What the add-in does once per process when the library is loaded.

namespace addin {

// Puts the device library's directory at the front of "PATH", so the loader
// finds the library's own dependencies there. Does nothing when that
// directory is already first or the library path gives no directory.
void extendSearchPath();

}  // namespace addin
