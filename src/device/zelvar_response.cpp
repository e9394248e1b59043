#include "device/zelvar_response.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "device/answer_depth.h"
#include "zlog/log.h"

using nlohmann::json;

namespace device {
namespace {

constexpr const char* kGet = "ZelvarResponse::get";

// Both ends are inclusive.
struct Range {
  std::int64_t low;
  std::int64_t high;
  const char* name;  // for the log: "beyond <name>"
};

// A flag shares the unsigned 32-bit range, so 2 is accepted for it. Seconds and money span all of
// int64_t, so for them only the checks made before the conversion in wholeNumber can refuse.
Range rangeOf(FieldType type) {
  switch (type) {
    case FieldType::byte: return {0, UINT8_MAX, "a byte"};
    case FieldType::u16: return {0, UINT16_MAX, "an unsigned 16-bit number"};
    case FieldType::i32: return {INT32_MIN, INT32_MAX, "a signed 32-bit number"};
    case FieldType::seconds:
    case FieldType::money: return {INT64_MIN, INT64_MAX, "a signed 64-bit number"};
    case FieldType::u32:
    case FieldType::flag:
    default: return {0, UINT32_MAX, "an unsigned 32-bit number"};
  }
}

// A status number of the envelope: a boolean, or a number cut toward zero,
// within 32 bits.
bool readStatus(const json& value, std::int32_t& out) {
  double number = 0;
  switch (value.type()) {
    case json::value_t::boolean:
      out = value.get<bool>() ? 1 : 0;
      return true;
    case json::value_t::number_integer: {
      const std::int64_t n = value.get<std::int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) return false;
      out = static_cast<std::int32_t>(n);
      return true;
    }
    case json::value_t::number_unsigned:
      // Compared before the cast: 4294967296 would otherwise be cut to 0 and pass as a status.
      if (value.get<std::uint64_t>() > INT32_MAX) return false;
      out = static_cast<std::int32_t>(value.get<std::uint64_t>());
      return true;
    case json::value_t::number_float:
      // Fractions are dropped here, 3.9 to 3 and -0.5 to 0, whereas wholeNumber refuses them.
      number = std::trunc(value.get<double>());
      // The negated form fails for NaN too, and the cast below is undefined for a double outside
      // the target's range.
      if (!(number >= INT32_MIN && number <= INT32_MAX)) return false;
      out = static_cast<std::int32_t>(number);
      return true;
    default:
      return false;
  }
}

// Money in ten-thousandths to currency units, cut to whole hundredths.
double currencyUnits(std::int64_t tenThousandths) {
  // The integer division comes first, so the last two digits go without rounding: 1234567 becomes
  // 12345, then 123.45.
  return static_cast<double>(tenThousandths / 100) / 100.0;
}

// A currency amount as its shortest exact text: 214748.36, not 214748.
std::string amountText(double units) {
  char digits[40];
  const auto end = std::to_chars(digits, digits + sizeof digits, units).ptr;
  return std::string(digits, end);
}

}  // namespace

// parsed starts as a JSON null, so hasData() and dataObject() may dereference it even after an
// early return below, and then find no data.
ZelvarResponse::ZelvarResponse(AnswerText answer) : parsed(std::make_unique<json>()) {
  const char* text = answer.text;
  if (!text) {
    // The status numbers stay 0 on the early returns, just as for an answer that lacks them; only
    // valid() tells the two apart.
    malformed = true;
    ZLOG("protocol error: no answer text");
    return;
  }
  // Refused before the parser, the log or a copy walks it level by level.
  if (!nestsWithin(text, kMaxAnswerDepth)) {
    malformed = true;
    ZLOG("protocol error: answer nested deeper than ",
         kMaxAnswerDepth, " levels");
    return;
  }
  // With exceptions off, broken text yields a discarded value, which is not an object. The one
  // check below thus covers both bad syntax and other JSON such as [1].
  json document = json::parse(text, nullptr, false);
  if (!document.is_object()) {
    malformed = true;
    ZLOG("protocol error: answer is not a JSON object: ", text);
    return;
  }
  *parsed = std::move(document);
  readEnvelope();
}

ZelvarResponse::~ZelvarResponse() = default;

void ZelvarResponse::readEnvelope() {
  // Read directly, without the rows and their log lines; absent or null is 0.
  const struct {
    const char* name;
    // A reference, so readStatus writes straight into response or extended.
    std::int32_t& member;
  } numbers[] = {{keyName(key::response), response},
                 {keyName(key::extended), extended}};
  // A status beyond 32 bits is no status: its low bits could read as 0.
  for (const auto& number : numbers) {
    const auto it = parsed->find(number.name);
    if (it == parsed->end() || it->is_null()) continue;
    // A refused status leaves its member at 0, and the loop still reads the other one.
    if (!readStatus(*it, number.member)) {
      malformed = true;
      ZLOG_AS("ZelvarResponse::ZelvarResponse", "protocol error: ", number.name, " is not a 32-bit ",
              "number but a JSON ", it->type_name());
    }
  }
}

// Only null is ruled out: a "data" of a wrong type, such as a string, gives true here while
// dataObject() returns null for it.
bool ZelvarResponse::hasData() const {
  if (!parsed->is_object()) return false;
  const auto it = parsed->find(kDataKey);
  return it != parsed->end() && !it->is_null();
}

const json* ZelvarResponse::dataObject() {
  if (!parsed->is_object()) return nullptr;
  const auto it = parsed->find(kDataKey);
  if (it == parsed->end() || it->is_null()) return nullptr;
  if (!it->is_object()) {
    // Silent once the answer is malformed, so a repeated call does not log the same error again.
    if (!malformed) ZLOG("protocol error: data is a JSON ", it->type_name());
    malformed = true;
    return nullptr;
  }
  // Points into parsed, so it must not outlive the record.
  return &*it;
}

const json* ZelvarResponse::member(const json* data, KeyId key, bool nullIsAbsent) {
  const char* name = keyName(key);
  ZLOG_AS(kGet, key, " => ", name);
  if (!data || !*name) return nullptr;
  const auto it = data->find(name);
  if (it == data->end() || (nullIsAbsent && it->is_null())) return nullptr;
  return &*it;
}

bool ZelvarResponse::refuse(KeyId key, const std::string& why, bool used) {
  // A figure the operation writes or decides by must not pass as read; one
  // it does not look at cannot make it fail.
  if (used) {
    malformed = true;
    ZLOG_AS(kGet, "protocol error: ", keyName(key), " ", why);
  } else {
    ZLOG_AS(kGet, "not used, left at its default: ", keyName(key), " ", why);
  }
  return false;
}

bool ZelvarResponse::wholeNumber(const json& value, KeyId key, FieldType type, bool used, std::int64_t& out) {
  const Range range = rangeOf(type);
  const auto refuse = [&](const std::string& why) { return this->refuse(key, why, used); };
  switch (value.type()) {
    case json::value_t::boolean:
      if (type != FieldType::flag) return refuse("is a JSON boolean, not a number");
      out = value.get<bool>() ? 1 : 0;
      return true;
    case json::value_t::number_integer:
      out = value.get<std::int64_t>();
      break;
    case json::value_t::number_unsigned:
      if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return refuse("is " + value.dump() + ", beyond " + range.name);
      out = static_cast<std::int64_t>(value.get<std::uint64_t>());
      break;
    case json::value_t::number_float: {
      const double number = value.get<double>();
      if (number != std::trunc(number)) return refuse("is " + value.dump() + ", not a whole number");
      // Whole, but a double: only within the 64-bit range has it an integer.
      if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
        return refuse("is " + value.dump() + ", beyond " + range.name);
      out = static_cast<std::int64_t>(number);
      break;
    }
    default:
      return refuse(std::string("is a JSON ") + value.type_name() + ", not a number");
  }
  if (out < range.low || out > range.high) return refuse("is " + value.dump() + ", beyond " + range.name);
  return true;
}

void ZelvarResponse::readField(const json* data, KeyId key, FieldType, bool used, Field<std::string>& out) {
  const json* value = member(data, key, true);
  if (!value) return;
  if (!value->is_string()) {
    refuse(key, std::string("is a JSON ") + value->type_name(), used);
    return;
  }
  out = {value->get<std::string>(), true};
  ZLOG_AS(kGet, keyName(key), " = ", out.value);
}

namespace {
// The whole-number members, by the type they are held in.
template <typename T>
void take(std::int64_t number, Field<T>& out) {
  out = {static_cast<T>(number), true};
}
}  // namespace

#define ZELVAR_READ_WHOLE(Held)                                                                       \
  void ZelvarResponse::readField(const json* data, KeyId key, FieldType type, bool used,              \
                                 Field<Held>& out) {                                                  \
    const json* value = member(data, key, false);                                                     \
    std::int64_t number = 0;                                                                          \
    if (!value || !wholeNumber(*value, key, type, used, number)) return;                              \
    take(number, out);                                                                                \
    ZLOG_AS(kGet, keyName(key), " = ", number);                                                        \
  }
ZELVAR_READ_WHOLE(std::uint8_t)
ZELVAR_READ_WHOLE(std::uint16_t)
ZELVAR_READ_WHOLE(std::uint32_t)
ZELVAR_READ_WHOLE(std::int32_t)
ZELVAR_READ_WHOLE(std::int64_t)
#undef ZELVAR_READ_WHOLE

void ZelvarResponse::readField(const json* data, KeyId key, FieldType type, bool used, Field<double>& out) {
  const json* value = member(data, key, false);
  std::int64_t number = 0;
  if (!value || !wholeNumber(*value, key, type, used, number)) return;
  out = {currencyUnits(number), true};
  ZLOG_AS(kGet, keyName(key), " = ", amountText(out.value));
}

void ZelvarResponse::readField(const json* data, KeyId key, FieldType type, bool used, Field<bool>& out) {
  const json* value = member(data, key, false);
  std::int64_t number = 0;
  if (!value || !wholeNumber(*value, key, type, used, number)) return;
  out = {number != 0, true};
  ZLOG_AS(kGet, keyName(key), " = ", out.value ? "true" : "false");
}

// A counter is an object of its own under "data"; an absent one, or an
// absent member of it, is 0. Its members are used where the counter is.
void ZelvarResponse::readField(const json* data, KeyId key, FieldType, bool used, Field<Counter>& out) {
  const json* value = member(data, key, true);
  if (!value) return;
  if (!value->is_object()) {
    refuse(key, std::string("is a JSON ") + value->type_name(), used);
    return;
  }
  out.present = true;
  readField(value, key::check_count, FieldType::u32, used, out.value.check_count);
  readField(value, key::check_total, FieldType::money, used, out.value.check_total);
}

}  // namespace device
