#pragma once
// What the add-in does once per process, at the host's first call of
// GetClassNames or GetClassObject. Nothing of it runs in the library's entry
// point: that runs under the system's loader lock, where the folder lookup,
// file access and the environment are no safe ground.

namespace addin {

// The first call does the work below; later calls do nothing.
void startProcessOnce();

// Creates the component folder when missing and puts the device library's
// directory at the front of "PATH", so the loader finds the library's own
// dependencies there. Adds nothing when that directory is already first or
// the library path has no directory part.
void extendSearchPath();

}  // namespace addin
