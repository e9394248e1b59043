#include "device/money.h"

#include <cmath>
#include <cstdint>

namespace device {

namespace {

// Whole units of x at `scale` per currency unit, where the device value is
// units * factor. The bound keeps units * factor inside 64 bits.
bool toUnits(double x, double scale, std::int64_t factor, std::int64_t& out) {
  out = 0;
  if (!std::isfinite(x)) return false;
  const double magnitude = std::trunc(std::fabs(x) * scale + 0.1);
  const double limit = static_cast<double>(INT64_MAX / factor);
  if (!(magnitude <= limit)) return false;
  const auto units = static_cast<std::int64_t>(magnitude);
  if (units > INT64_MAX / factor) return false;
  out = x < 0 ? -units : units;
  return true;
}

}  // namespace

bool toHundredths(double x, std::int64_t& out) { return toUnits(x, 100.0, 100, out); }
bool toThousandths(double x, std::int64_t& out) { return toUnits(x, 1000.0, 10, out); }

bool moneyValue(double x, std::int64_t& out) {
  if (!toHundredths(x, out)) return false;
  out *= 100;
  return true;
}

bool quantityValue(double x, std::int64_t& out) {
  if (!toThousandths(x, out)) return false;
  out *= 10;
  return true;
}

}  // namespace device
