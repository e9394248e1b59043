#pragma once
// The ten flags of a registration table and the device's two mode bytes
// (fd_mode, fd_ext_mode) that carry them.
#include <cstdint>

namespace xml {

enum class ModeByte { Mode, Extended };

struct RegistrationFlag {
  const char* attribute;
  ModeByte byte;
  std::uint8_t mask;
};

// In the order the registration table document writes them.
extern const RegistrationFlag kRegistrationFlags[10];

}  // namespace xml
