#pragma once
// A device answer: the parsed JSON text and its status numbers, plus the
// typed reader every record uses for the members of "data".
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "device/keys.h"

namespace device {

// An answer text, as the library handed it back (null: no answer) or as
// copied into a string. Records keep no pointer into it.
struct AnswerText {
  AnswerText(const char* text) : text(text) {}
  AnswerText(const std::string& text) : text(text.c_str()) {}
  const char* text;
};

class ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponse";

  explicit ZelvarResponse(AnswerText answer);
  virtual ~ZelvarResponse();
  ZelvarResponse(const ZelvarResponse&) = delete;
  ZelvarResponse& operator=(const ZelvarResponse&) = delete;

  // False when the text was not one JSON object, or a member read so far had
  // a JSON type its reader does not accept. Callers answer that with code 1.
  bool valid() const { return !malformed; }
  const nlohmann::json& document() const { return *parsed; }

  // Reads the member named by the key from an object; the default (empty
  // text, 0) when the key is unknown, the value is not an object, or the
  // member is missing or null. Forms: std::string, std::int32_t, std::int64_t.
  template <typename T>
  T get(const nlohmann::json& value, KeyId key);

  std::int32_t response = 0;
  std::int32_t extended = 0;

 protected:
  // The "data" member, or null when the document has none.
  const nlohmann::json* data() const;
  // Money in ten-thousandths to currency units, cut to whole hundredths.
  static double money(std::int64_t tenThousandths);
  // Dates are 32-bit seconds since 1970 on the device, widened with sign.
  std::int64_t date(const nlohmann::json& value, KeyId key);
  void markMalformed() { malformed = true; }

 private:
  void readEnvelope();

  std::unique_ptr<nlohmann::json> parsed;
  bool malformed = false;
};

template <>
std::string ZelvarResponse::get<std::string>(const nlohmann::json& value, KeyId key);
template <>
std::int32_t ZelvarResponse::get<std::int32_t>(const nlohmann::json& value, KeyId key);
template <>
std::int64_t ZelvarResponse::get<std::int64_t>(const nlohmann::json& value, KeyId key);

}  // namespace device
