/*
 * Turns a JSON object into a Config through a table that pairs each key with a setter.
 * parse_config looks every key up in that table and lets the setter check type and range before it
 * stores the value. It works on a copy that replaces the caller's Config only when all keys pass.
 * first_use_config finds a file, parses it and hands it to parse_config with the file's folder as
 * the base for relative paths.
 */
#include "config.h"

#include <limits>

#include "platform.h"

namespace zemu {
namespace {

using nlohmann::json;

constexpr const char* kConfigVariable = "ZELVAR3_EMULATOR_CONFIG";
constexpr const char* kConfigFile = "zelvar3-emulator.json";

// Accepts integers from low to high, both included; fractions, booleans and texts fail. The JSON
// library keeps parsed non-negative numbers as unsigned, so these are compared with high before
// the cast: 2^63 would otherwise turn negative. high itself must not be negative, as its own cast
// would make it huge.
bool whole(const json& v, std::int64_t low, std::int64_t high, std::int64_t& out) {
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return false;
    out = static_cast<std::int64_t>(v.get<std::uint64_t>());
    return out >= low;
  }
  if (!v.is_number_integer()) return false;
  out = v.get<std::int64_t>();
  return out >= low && out <= high;
}

// The member and its limits are template arguments, so each instance is a plain function that fits
// Setting::apply. Limits within int keep the narrowing cast exact.
template <int Config::*M, int Low, int High>
bool integer(const json& v, Config& c) {
  std::int64_t n;
  if (!whole(v, Low, High, n)) return false;
  c.*M = static_cast<int>(n);
  return true;
}

// The value must fit one byte: 255 passes, 256 and -1 fail.
template <int Registration::*M>
bool mask(const json& v, Config& c) {
  std::int64_t n;
  if (!whole(v, 0, 255, n)) return false;
  c.registration.*M = static_cast<int>(n);
  return true;
}

template <std::int64_t Config::*M>
bool number32(const json& v, Config& c) {
  std::int64_t n;
  if (!whole(v, 1, std::numeric_limits<std::uint32_t>::max(), n)) return false;
  c.*M = n;
  return true;
}

template <bool DriveFlags::*M>
bool drive_flag(const json& v, Config& c) {
  if (!v.is_boolean()) return false;
  c.drive_flags.*M = v.get<bool>();
  return true;
}

template <std::string Config::*M>
bool text(const json& v, Config& c) {
  if (!v.is_string()) return false;
  c.*M = v.get<std::string>();
  return true;
}

template <std::string Registration::*M>
bool registration_text(const json& v, Config& c) {
  if (!v.is_string()) return false;
  c.registration.*M = v.get<std::string>();
  return true;
}

template <bool Config::*M>
bool flag(const json& v, Config& c) {
  if (!v.is_boolean()) return false;
  c.*M = v.get<bool>();
  return true;
}

// null puts the clock back on system time, so an object can undo a time already present in the
// Config it is applied to. 0 is a valid time.
bool clock_time(const json& v, Config& c) {
  if (v.is_null()) {
    c.has_time = false;
    return true;
  }
  std::int64_t n;
  if (!whole(v, 0, std::numeric_limits<std::int32_t>::max(), n)) return false;
  c.has_time = true;
  c.time = n;
  return true;
}

// Unlike the clock's time, neither null nor 0 is accepted, so a set has_registered_at comes with a
// positive time.
bool registered_at(const json& v, Config& c) {
  std::int64_t n;
  if (!whole(v, 1, std::numeric_limits<std::int32_t>::max(), n)) return false;
  c.has_registered_at = true;
  c.registered_at = n;
  return true;
}

// Replaces the whole earlier leave_out table; the two are not merged.
bool answer_shape(const json& v, Config& c) { return parse_leave_out(v, c.leave_out); }

constexpr int kIntMax = std::numeric_limits<int>::max();

struct Setting {
  const char* key;
  bool (*apply)(const json&, Config&);
};

// A key missing from this table is refused by parse_config, so a new setting needs a row here as
// well as its field.
const Setting kSettings[] = {
    {"serial", text<&Config::serial>},
    {"version", text<&Config::version>},
    {"build", integer<&Config::build, 0, kIntMax>},
    {"line_length", integer<&Config::line_length, 16, 256>},
    {"flash_bank", integer<&Config::flash_bank, -kIntMax, kIntMax>},
    {"flash_size", integer<&Config::flash_size, -kIntMax, kIntMax>},
    {"goods_count", integer<&Config::goods_count, -kIntMax, kIntMax>},
    {"boot_version", integer<&Config::boot_version, -kIntMax, kIntMax>},
    {"task_polls", integer<&Config::task_polls, 0, 1000000>},
    {"task_ms", integer<&Config::task_ms, 0, 600000>},
    {"connect_ms", integer<&Config::connect_ms, 0, 60000>},
    {"fiscal", flag<&Config::fiscal>},
    {"ofd_connected", flag<&Config::ofd_connected>},
    {"address", text<&Config::address>},
    {"time", clock_time},
    {"state_file", text<&Config::state_file>},
    {"tape_file", text<&Config::tape_file>},
    {"shared", flag<&Config::shared>},
    {"fd_number", registration_text<&Registration::fd_number>},
    {"regnum", registration_text<&Registration::regnum>},
    {"company_name", registration_text<&Registration::company_name>},
    {"company_inn", registration_text<&Registration::company_inn>},
    {"sale_address", registration_text<&Registration::sale_address>},
    {"sale_location", registration_text<&Registration::sale_location>},
    {"ofd_name", registration_text<&Registration::ofd_name>},
    {"ofd_inn", registration_text<&Registration::ofd_inn>},
    {"fns_site", registration_text<&Registration::fns_site>},
    {"sender_email", registration_text<&Registration::sender_email>},
    {"automat_number", registration_text<&Registration::automat_number>},
    {"taxcode", mask<&Registration::taxcode>},
    {"agents", mask<&Registration::agents>},
    {"fd_mode", mask<&Registration::fd_mode>},
    {"fd_ext_mode", mask<&Registration::fd_ext_mode>},
    {"ffd_version", integer<&Config::ffd_version, 0, 255>},
    {"kkt_ffd_version", integer<&Config::kkt_ffd_version, 0, 255>},
    {"fd_error", drive_flag<&DriveFlags::error>},
    {"fd_fail", drive_flag<&DriveFlags::fail>},
    {"fd_overflow", drive_flag<&DriveFlags::overflow>},
    {"first_document_number", number32<&Config::first_document_number>},
    {"first_shift_number", number32<&Config::first_shift_number>},
    {"registered_at", registered_at},
    {"registrations", integer<&Config::registrations, 1, kMaxRegistrations>},
    {"leave_out", answer_shape},
};

const Setting* find_setting(const std::string& key) {
  for (const Setting& s : kSettings)
    if (key == s.key) return &s;
  return nullptr;
}

}  // namespace

Config::Config() {
  registration.fd_number = "9999078900000001";
  registration.regnum = "0000000001012345";
  registration.company_name = "ООО \"Эмулятор\"";
  registration.company_inn = "7700000001";
  registration.sale_address = "г. Москва, ул. Тестовая, д. 1";
  registration.sale_location = "Торговый зал";
  registration.ofd_name = "ООО \"Тестовый ОФД\"";
  registration.ofd_inn = "7700000002";
  registration.fns_site = "www.nalog.gov.ru";
  registration.sender_email = "kkt@example.com";
  registration.taxcode = 1;
}

bool parse_config(const json& j, const std::string& base_dir, Config& out, std::string& error) {
  if (!j.is_object()) {
    error = "the configuration is not a JSON object";
    return false;
  }
  // Starting from out keeps the values of keys that j does not mention.
  Config c = out;
  // Keys come in sorted order, not in the order of the text, so with two bad keys the
  // alphabetically first one is reported.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Setting* s = find_setting(it.key());
    if (!s) {
      error = "unknown key " + it.key();
      return false;
    }
    if (!s->apply(it.value(), c)) {
      error = "wrong type or range of " + it.key();
      return false;
    }
  }
  // Runs after the loop, so it also takes paths copied from out: parsing over an already parsed
  // Config passes them through join_path again. Empty paths stay empty, which keeps an unset file
  // distinct from the base folder.
  for (std::string* path : {&c.state_file, &c.tape_file})
    if (!path->empty()) *path = join_path(base_dir, *path);
  out = c;
  return true;
}

Config first_use_config(std::string& error) {
  std::string path = environment_text(kConfigVariable);
  if (path.empty()) {
    std::string dir = library_dir();
    if (dir.empty()) return Config();
    path = join_path(dir, kConfigFile);
  }
  Config c;
  std::string text;
  // An unreadable file gives the defaults and leaves error as it was, even when the environment
  // variable named it.
  if (!read_file(path, text)) return c;
  // With exceptions switched off, malformed text comes back as a discarded value instead of a
  // throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = path + ": not JSON";
    return c;
  }
  // One bad key drops the whole file: the defaults are returned, and error reads like "<path>:
  // unknown key <key>".
  if (!parse_config(j, parent_dir(path), c, error)) {
    error = path + ": " + error;
    return Config();
  }
  return c;
}

}  // namespace zemu
