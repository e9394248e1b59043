#pragma once
// A device answer's status, and the reader that parses an answer text and
// reads a record's members from "data" by the record's rows.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "device/answer_rows.h"
#include "device/keys.h"

namespace device {

// An answer text, as the library handed it back (null: no answer) or as
// copied into a string. Records keep no pointer into it.
struct AnswerText {
  AnswerText(const char* text) : text(text) {}
  AnswerText(const std::string& text) : text(text.c_str()) {}
  const char* text;
};

// An answer's status as read: its status numbers, and whether it was
// well-formed. The reader below and every record begin with it.
struct AnswerStatus {
  // False when the text was not one JSON object, its status or "data" was of
  // another JSON type, or a member that the record's use uses was of a type
  // or outside a range its row does not take. Callers answer that with
  // code 1. An absent member keeps its default.
  bool valid() const { return !malformed; }

  std::int32_t response = 0;
  std::int32_t extended = 0;
  bool malformed = false;
};

// The reader of one answer text: parses it, reads the status, and reads a
// record's members from "data" by the record's rows. It holds the parsed
// text; the records it fills hold none of it.
class ZelvarResponse : public AnswerStatus {
 public:
  static constexpr const char* zlogScope = "ZelvarResponse";

  explicit ZelvarResponse(AnswerText answer);
  ~ZelvarResponse();
  ZelvarResponse(const ZelvarResponse&) = delete;
  ZelvarResponse& operator=(const ZelvarResponse&) = delete;

  // Whether the answer has a "data" member that is not null.
  bool hasData() const;

  // Reads every row's member from "data", in the rows' order; only the
  // members `use` uses can make the answer malformed. A "data" that is
  // neither an object nor null is malformed.
  template <typename R, std::size_t N>
  void readRows(R& record, const Row<R> (&rows)[N], Uses use) {
    const nlohmann::json* d = dataObject();
    for (const Row<R>& row : rows) {
      const bool used = (row.usedBy & use) != 0;
      std::visit([&](auto member) { readField(d, row.key, row.type, used, record.*member); }, row.member);
    }
  }
  // The "data" object, or null when the answer has none (or "data" is null).
  const nlohmann::json* dataObject();

 private:
  void readEnvelope();
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<std::string>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<std::uint8_t>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<std::uint16_t>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<std::uint32_t>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<std::int32_t>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<std::int64_t>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<double>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<bool>& out);
  void readField(const nlohmann::json* data, KeyId key, FieldType type, bool used, Field<Counter>& out);
  // The member named by `key`, logged as it is looked up; null when absent.
  const nlohmann::json* member(const nlohmann::json* data, KeyId key, bool nullIsAbsent);
  // A number of a type: its value within the type's range, or false (logged).
  bool wholeNumber(const nlohmann::json& value, KeyId key, FieldType type, bool used, std::int64_t& out);
  // A member of a type or range its row does not take: malformed when the
  // use uses it, else only logged. Returns false.
  bool refuse(KeyId key, const std::string& why, bool used);

  std::unique_ptr<nlohmann::json> parsed;
};

}  // namespace device
