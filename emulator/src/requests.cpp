/*
 * Checks a task request against a table of the keys each export takes, and reads values out of
 * requests for the operations. request_shape_ok finds the export's shape and reports the first key
 * that is missing or of the wrong type. The readers test the type again and fall back to a
 * default, so they also serve null requests and absent optional keys. Both sides use is_integer,
 * so a number that passes the check is one that integer_of returns.
 */
#include "requests.h"

#include <limits>
#include <vector>

namespace zemu {
namespace {

using nlohmann::json;

enum class Type { text, integer };

struct Key {
  const char* name;
  Type type;
  bool required;
};

// With null_allowed an export may get null in place of an object. Null skips the key check, so the
// keys of such an export must all be optional.
struct Shape {
  const char* export_name;
  bool null_allowed;
  std::vector<Key> keys;
};

constexpr Type S = Type::text;
constexpr Type I = Type::integer;

const std::vector<Key>& cashier() {
  static const std::vector<Key> keys = {{"user_name", S, false}, {"user_inn", S, false}};
  return keys;
}

// Puts the cashier keys first, so with a numeric user_name and no doc_kind the reason names
// user_name.
std::vector<Key> with_cashier(std::vector<Key> keys) {
  keys.insert(keys.begin(), cashier().begin(), cashier().end());
  return keys;
}

// Built once, on the first call. A key that has no entry in its export's row is never looked at
// and so never refused.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> table = {
      {"zelvar3_fremu_open_shift", true, cashier()},
      {"zelvar3_fremu_close_shift", true, cashier()},
      {"zelvar3_fremu_close_archive", true, cashier()},
      {"zelvar3_fremu_open_doc", false,
       with_cashier({{"doc_kind", I, true},
                     {"taxcode", I, false},
                     {"client_name", S, false},
                     {"client_inn", S, false},
                     {"client_contact", S, false},
                     {"correction_kind", I, false},
                     {"correction_date", I, false},
                     {"correction_document", S, false},
                     {"correction_description", S, false}})},
      {"zelvar3_fremu_add_item", false,
       {{"price", I, true},
        {"quant", I, true},
        {"name", S, false},
        {"dept_id", I, false},
        {"tax_id", I, false},
        {"tax_value", I, false},
        {"item_disc_abs", I, false},
        {"payment_method", I, false},
        {"item_attr", I, false},
        {"intcode", S, false},
        {"mark_type", S, false},
        {"gtin", S, false},
        {"mark_serial", S, false}}},
      {"zelvar3_fremu_add_text", false, {{"text_type", I, true}, {"text", S, true}}},
      {"zelvar3_fremu_print", false, {{"text_type", I, true}, {"text", S, true}}},
      {"zelvar3_fremu_print_doc", false, {{"text", S, true}}},
      {"zelvar3_fremu_close_doc", false,
       {{"cash", I, false}, {"credit", I, false}, {"postpay", I, false}, {"prepay", I, false},
        {"otherpay", I, false}}},
      {"zelvar3_fremu_set_agent", false,
       {{"agent", I, true},
        {"transfer_op_phone", S, false},
        {"transfer_op_addr", S, false},
        {"transfer_op_name", S, false},
        {"transfer_op_inn", S, false},
        {"payment_op_phone", S, false},
        {"payment_op_action", S, false},
        {"payment_reception_op_phone", S, false},
        {"provider_phone", S, false},
        {"provider_inn", S, false},
        {"provider_name", S, false}}},
      {"zelvar3_fremu_registration", false,
       with_cashier({{"company_name", S, false},
                     {"company_inn", S, false},
                     {"sale_address", S, false},
                     {"sale_location", S, false},
                     {"ofd_name", S, false},
                     {"ofd_inn", S, false},
                     {"fns_site", S, false},
                     {"sender_email", S, false},
                     {"automat_number", S, false},
                     {"regnum", S, false},
                     {"fd_number", S, false},
                     {"reg_reason", I, false},
                     {"taxcode", I, false},
                     {"agents", I, false},
                     {"fd_mode", I, false},
                     {"fd_ext_mode", I, false}})},
  };
  return table;
}

bool is_integer(const json& v) {
  // Larger unsigned values do not fit std::int64_t and would be read back as a different number,
  // so 9223372036854775808 is refused. Numbers written with a fraction, such as 1.0, fail the
  // second test.
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return v.is_number_integer();
}

}  // namespace

bool request_shape_ok(const std::string& export_name, const json& request, std::string& reason) {
  for (const Shape& shape : shapes()) {
    if (export_name != shape.export_name) continue;
    // Must come before the object test, which null fails.
    if (request.is_null() && shape.null_allowed) return true;
    if (!request.is_object()) {
      reason = "the request is not a JSON object";
      return false;
    }
    for (const Key& key : shape.keys) {
      auto it = request.find(key.name);
      // A key present with the value null is not absent: it goes on to the type test and fails
      // there.
      if (it == request.end()) {
        if (key.required) {
          reason = std::string("the request lacks ") + key.name;
          return false;
        }
        continue;
      }
      bool ok = key.type == Type::text ? it->is_string() : is_integer(*it);
      if (!ok) {
        reason = std::string(key.name) + (key.type == Type::text ? " is not a string" : " is not an integer");
        return false;
      }
    }
    return true;
  }
  // An export without a row in the table is let through unchecked.
  return true;
}

// Absent, empty and non-string values all come back as an empty string; has_key() tells an absent
// key from an empty one.
std::string text_of(const json& request, const char* key) {
  if (!request.is_object()) return {};
  auto it = request.find(key);
  return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A caller that must notice a missing or unusable number passes a fallback outside its range, as
// registration() does with -1.
std::int64_t integer_of(const json& request, const char* key, std::int64_t fallback) {
  if (!request.is_object()) return fallback;
  auto it = request.find(key);
  if (it == request.end() || !is_integer(*it)) return fallback;
  return it->get<std::int64_t>();
}

// The value's type does not matter: a key holding null counts as given.
bool has_key(const json& request, const char* key) {
  return request.is_object() && request.find(key) != request.end();
}

}  // namespace zemu
