#pragma once
// The register's tax code of a position's VAT rate text.
#include <cstdint>
#include <string>

namespace xml {

// Tax code sent for a rate that is empty or not one the register knows.
constexpr std::int32_t kDefaultTaxCode = 3;

// The tax code of a rate text, compared whole: "none" 1, "10" 2, "20" and
// "18" 3, "10/110" 4, "20/120" and "18/118" 5, "0" 6. False for any other
// text, the empty text included; `code` is then kDefaultTaxCode.
bool findTaxCode(const std::string& rate, std::int32_t& code);

// The tax code of a rate text; kDefaultTaxCode for any other text.
std::int32_t taxCodeOf(const std::string& rate);

}  // namespace xml
