#pragma once
// The register's state in a file, so that a demo keeps its shift, numbers
// and counters from one run to the next.
#include <string>

#include "register_state.h"

namespace zemu {

// False when the file is missing or does not read as a saved register.
bool load_state(const std::string& path, Register& r);
// The connections' numbering is kept only for a register shared by processes.
bool save_state(const std::string& path, const Register& r, bool links);

}  // namespace zemu
