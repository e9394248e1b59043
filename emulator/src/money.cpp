/*
 * Formats ten-thousandths as decimal text and multiplies them with overflow checks, using integers
 * throughout so that no binary fraction creeps in. Both formatters go through fixed, which cuts
 * digits and does not round.
 */
#include "money.h"

#include <cstdio>

namespace zemu {
namespace {

std::string fixed(std::int64_t value, int decimals, bool trim) {
  bool negative = value < 0;
  // Work in unsigned so that the most negative value has a magnitude too.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::uint64_t whole = magnitude / kUnit;
  std::uint64_t part = magnitude % kUnit;
  char digits[8];
  // The zero padding keeps the decimal places: 10050 has part 50, which becomes "0050" and so
  // 1.0050.
  std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(part));
  std::string fraction(digits, static_cast<size_t>(decimals));
  if (trim)
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = (negative ? "-" : "") + std::to_string(whole);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace

std::string format_money(std::int64_t value) {
  // 12300 gives "1.23", while 12345 gives "1.2345".
  return fixed(value, value % 100 == 0 ? 2 : 4, false);
}

std::string format_quantity(std::int64_t value) { return fixed(value, 4, true); }

bool position_amount(std::int64_t price, std::int64_t quantity, std::int64_t& amount) {
  std::int64_t product;
  if (__builtin_mul_overflow(price, quantity, &product)) return false;
  // product is in 1e-8 units; a hundredth is 1e6 of them.
  constexpr std::int64_t kHundredth = kUnit * kUnit / 100;
  std::int64_t hundredths = product / kHundredth;
  std::int64_t rest = product % kHundredth;
  // For 179.99 × 0.333, 1799900 × 3330 is 5993667000: 5993 hundredths and a rest of 667000, so
  // 5994, and the amount is 599400. Division truncates towards zero, so negative products need the
  // mirrored test below.
  if (rest >= kHundredth / 2) ++hundredths;
  if (rest <= -kHundredth / 2) --hundredths;
  return !__builtin_mul_overflow(hundredths, std::int64_t{100}, &amount);
}

bool add_checked(std::int64_t a, std::int64_t b, std::int64_t& sum) { return !__builtin_add_overflow(a, b, &sum); }

}  // namespace zemu
