#include "device/zelvar_response.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "device/answer_depth.h"
#include "zlog/log.h"

using nlohmann::json;

namespace device {
namespace {

// A number of an accepted JSON type, cut toward zero to 64 bits. Integers
// beyond 64 bits keep their low bits; a floating value outside the 64-bit
// range has no integer reading and is refused.
bool readInteger(const json& value, bool acceptBoolean, std::int64_t& out) {
  switch (value.type()) {
    case json::value_t::boolean:
      out = value.get<bool>() ? 1 : 0;
      return acceptBoolean;
    case json::value_t::number_integer:
      out = value.get<std::int64_t>();
      return true;
    case json::value_t::number_unsigned:
      out = static_cast<std::int64_t>(value.get<std::uint64_t>());
      return true;
    case json::value_t::number_float: {
      const double cut = std::trunc(value.get<double>());
      const double limit = std::ldexp(1.0, 63);
      if (!(cut >= -limit && cut < limit)) return false;
      out = static_cast<std::int64_t>(cut);
      return true;
    }
    default:
      return false;
  }
}

std::int32_t low32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool convert(const json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool convert(const json& value, std::int32_t& out) {
  std::int64_t wide = 0;
  if (!readInteger(value, true, wide)) return false;
  out = low32(wide);
  return true;
}

bool convert(const json& value, std::int64_t& out) {
  return readInteger(value, false, out);
}

// A status number of the envelope: as the 32-bit form reads, but only
// within 32 bits.
bool readStatus(const json& value, std::int32_t& out) {
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX) return false;
  std::int64_t wide = 0;
  if (!readInteger(value, true, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  out = static_cast<std::int32_t>(wide);
  return true;
}

// The reader behind every form of get; sets malformed for a refused type.
template <typename T>
T readMember(const json& value, KeyId key, bool& malformed) {
  const char* name = keyName(key);
  ZLOG_AS("ZelvarResponse::get", key, " => ", name);
  if (!*name || !value.is_object()) return T{};
  const auto it = value.find(name);
  if (it == value.end() || it->is_null()) return T{};
  T out{};
  if (!convert(*it, out)) {
    malformed = true;
    ZLOG_AS("ZelvarResponse::get", "protocol error: ", name, " is a JSON ", it->type_name());
    return T{};
  }
  ZLOG_AS("ZelvarResponse::get", name, " = ", out);
  return out;
}

}  // namespace

ZelvarResponse::ZelvarResponse(AnswerText answer) : parsed(std::make_unique<json>()) {
  const char* text = answer.text;
  if (!text) {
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
  // Read directly, without get and its log lines; absent or null is 0.
  const struct {
    const char* name;
    std::int32_t& member;
  } numbers[] = {{keyName(key::response), response},
                 {keyName(key::extended), extended}};
  // A status beyond 32 bits is no status: its low bits could read as 0.
  for (const auto& number : numbers) {
    const auto it = parsed->find(number.name);
    if (it == parsed->end() || it->is_null()) continue;
    if (!readStatus(*it, number.member)) {
      malformed = true;
      ZLOG_AS("ZelvarResponse::ZelvarResponse", "protocol error: ", number.name, " is not a 32-bit ",
              "number but a JSON ", it->type_name());
    }
  }
}

template <>
std::string ZelvarResponse::get<std::string>(const json& value, KeyId key) {
  return readMember<std::string>(value, key, malformed);
}

template <>
std::int32_t ZelvarResponse::get<std::int32_t>(const json& value, KeyId key) {
  return readMember<std::int32_t>(value, key, malformed);
}

template <>
std::int64_t ZelvarResponse::get<std::int64_t>(const json& value, KeyId key) {
  return readMember<std::int64_t>(value, key, malformed);
}

const json* ZelvarResponse::data() const {
  if (!parsed->is_object()) return nullptr;
  const auto it = parsed->find(kDataKey);
  return it == parsed->end() ? nullptr : &*it;
}

double ZelvarResponse::money(std::int64_t tenThousandths) {
  return static_cast<double>(tenThousandths / 100) / 100.0;
}

// At full width: a register counting unsigned 32-bit seconds goes past 2038.
std::int64_t ZelvarResponse::date(const json& value, KeyId key) {
  return get<std::int64_t>(value, key);
}

}  // namespace device
