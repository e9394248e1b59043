/*
 * Looks a rate text up in a small table by exact match, so "20%" or " 20" falls to the default
 * code.
 */
#include "xml/vat_rate.h"

namespace xml {

namespace {

struct RateCode {
  const char* rate;
  std::int32_t code;
};

constexpr RateCode kRateCodes[] = {
    {"none", 1},   {"10", 2},     {"20", 3},     {"18", 3},
    {"10/110", 4}, {"20/120", 5}, {"18/118", 5}, {"0", 6},
};

}  // namespace

bool findTaxCode(const std::string& rate, std::int32_t& code) {
  for (const RateCode& entry : kRateCodes) {
    if (rate == entry.rate) {
      code = entry.code;
      return true;
    }
  }
  code = kDefaultTaxCode;
  return false;
}

std::int32_t taxCodeOf(const std::string& rate) {
  std::int32_t code = kDefaultTaxCode;
  // The result is ignored because code is set either way; a caller that must tell "20" from an
  // unknown rate needs findTaxCode.
  findTaxCode(rate, code);
  return code;
}

}  // namespace xml
