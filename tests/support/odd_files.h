#pragma once
// Things that are not regular files, put where the add-in looks for one.
// Linux: a FIFO (mkfifo), a folder, a device node (a link to /dev/null, which
// any user may make) or nothing. Windows keeps pipes and devices outside the
// file system: a FIFO is a named pipe \\.\pipe\... and a device is the name
// NUL in the wanted folder; both only where the path is free to choose.
#include <string>

#include "platform/wide.h"

enum class OddKind { fifo, folder, device, missing };

const char* oddKindName(OddKind kind);

// Makes a thing of this kind at `wanted` (its folder must exist) and gives
// the path that names it, or empty text when the platform cannot put one
// there. `wanted` must not exist yet.
platform::WideString makeOddFile(OddKind kind, const platform::WideString& wanted);

// Whether the thing at the path is still of this kind (nothing replaced it).
bool stillOdd(OddKind kind, const platform::WideString& path);

// Makes a symbolic link at `at` to `target`; false when the system makes none
// there (Windows without the right to make links; Wine makes none at all).
bool makeLink(const platform::WideString& target, const platform::WideString& at);
