#pragma once
// The fiscal drive's state read from the device library itself, on the
// connection the add-in opened (the device id names its handle): the drive's
// end of life, registrations left, flags and the register's clock, which no
// method of the add-in hands to the host. Reading it prints nothing.
#include <string>

namespace zc {

class DriveState {
 public:
  // Binds zelvar3_get_fdstate of the library at this path; false when it has none.
  bool bind(const std::string& library);
  // The answer text for the open device "zelvar<handle>"; false with a reason.
  bool read(const std::string& deviceId, std::string& answer, std::string& error) const;

 private:
  int (*getFdState)(int, unsigned short, const char**) = nullptr;
};

}  // namespace zc
