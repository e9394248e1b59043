#include "device/zelvar_records.h"

#include <nlohmann/json.hpp>

#include "zlog/log.h"

using nlohmann::json;

namespace device {

ZelvarResponseOpen::ZelvarResponseOpen(AnswerText answer) : ZelvarResponse(answer) {
  const json* d = data();
  if (!d) return;
  serial = get<std::string>(*d, key::serial);
  version = get<std::string>(*d, key::version);
}

ZelvarResponseOpen::~ZelvarResponseOpen() = default;

ZelvarResponseGetInfo::ZelvarResponseGetInfo(AnswerText answer)
    : ZelvarResponse(answer) {
  const json* d = data();
  if (!d) return;
  serial = get<std::string>(*d, key::serial);
  version = get<std::string>(*d, key::version);
  flash_bank = get<std::int32_t>(*d, key::flash_bank);
  flash_size = get<std::int32_t>(*d, key::flash_size);
  goods_count = get<std::int32_t>(*d, key::goods_count);
  boot_version = get<std::int32_t>(*d, key::boot_version);
  line_length = get<std::int32_t>(*d, key::line_length);
}

ZelvarResponseGetInfo::~ZelvarResponseGetInfo() = default;

ZelvarResponseGetState::ZelvarResponseGetState(AnswerText answer)
    : ZelvarResponse(answer) {
  const json* d = data();
  if (!d) return;
  ZLOG(d->dump(-1, ' ', false, json::error_handler_t::replace));
  dev_context = get<std::int32_t>(*d, key::dev_context);
  fd_mode = get<std::int32_t>(*d, key::fd_mode);
  fd_ext_mode = get<std::int32_t>(*d, key::fd_ext_mode);
  agents = get<std::int32_t>(*d, key::agents);
  taxcode = get<std::int32_t>(*d, key::taxcode);
  fd_number = get<std::string>(*d, key::fd_drive_serial);
  regnum = get<std::string>(*d, key::regnum);
  company_name = get<std::string>(*d, key::company_name);
  company_inn = get<std::string>(*d, key::company_inn);
  sale_address = get<std::string>(*d, key::sale_address);
  sale_location = get<std::string>(*d, key::sale_location);
  ofd_name = get<std::string>(*d, key::ofd_name);
  ofd_inn = get<std::string>(*d, key::ofd_inn);
  fns_site = get<std::string>(*d, key::fns_site);
  sender_email = get<std::string>(*d, key::sender_email);
  automat_number = get<std::string>(*d, key::automat_number);
}

ZelvarResponseGetState::~ZelvarResponseGetState() = default;

ZelvarResponseGetFdState::ZelvarResponseGetFdState(AnswerText answer)
    : ZelvarResponse(answer) {
  const json* d = data();
  if (!d) return;
  fd_number = get<std::string>(*d, key::fd_drive_serial);
  fd_last_date = date(*d, key::fd_last_date);
  fd_last_doc = get<std::int32_t>(*d, key::fd_last_doc);
  fd_flags = get<std::int32_t>(*d, key::fd_flags);
  fd_phase = get<std::int32_t>(*d, key::fd_phase);
  shift_id = get<std::int32_t>(*d, key::shift_id);
  shift_doc_number = get<std::int32_t>(*d, key::shift_doc_number);
  fd_shift_state = get<std::int32_t>(*d, key::fd_shift_state);
  fd_waiting = get<std::int32_t>(*d, key::fd_waiting);
  fd_waiting_document = get<std::int32_t>(*d, key::fd_waiting_document);
  fd_waiting_date = date(*d, key::fd_waiting_date);
  fd_expired = date(*d, key::fd_expired);
  fd_reg_left = get<std::int32_t>(*d, key::fd_reg_left);
  fd_reg_count = get<std::int32_t>(*d, key::fd_reg_count);
  fd_reg_document = get<std::int32_t>(*d, key::fd_reg_document);
  fd_reg_date = date(*d, key::fd_reg_date);
  kkt_ffd_version = get<std::int32_t>(*d, key::kkt_ffd_version);
  ffd_version = get<std::int32_t>(*d, key::ffd_version);
}

ZelvarResponseGetFdState::~ZelvarResponseGetFdState() = default;

ZelvarResponseQuery::ZelvarResponseQuery(AnswerText answer) : ZelvarResponse(answer) {
  const json* d = data();
  if (!d) return;
  fd_date = date(*d, key::fd_date);
  fd_number = get<std::int32_t>(*d, key::fd_document_number);
  fd_sign = get<std::int32_t>(*d, key::fd_sign);
  shift_id = static_cast<std::uint32_t>(get<std::int32_t>(*d, key::shift_id));
  fd_shift_state = static_cast<std::uint8_t>(get<std::int32_t>(*d, key::fd_shift_state));
  fd_error = get<std::int32_t>(*d, key::fd_error) != 0;
  fd_fail = get<std::int32_t>(*d, key::fd_fail) != 0;
  fd_overflow = get<std::int32_t>(*d, key::fd_overflow) != 0;
  shift_cash = money(get<std::int64_t>(*d, key::shift_cash));
  fd_waiting = static_cast<std::uint16_t>(get<std::int32_t>(*d, key::fd_waiting));
  fd_waiting_document = get<std::int32_t>(*d, key::fd_waiting_document);
  fd_waiting_date = date(*d, key::fd_waiting_date);
  const struct {
    KeyId id;
    Counter& counter;
  } counters[] = {{key::sales, sales},
                  {key::sales_return, sales_return},
                  {key::sales_correction, sales_correction},
                  {key::buys, buys},
                  {key::buys_return, buys_return},
                  {key::buys_correction, buys_correction}};
  for (const auto& c : counters) readCounter(*d, c.id, c.counter);
}

ZelvarResponseQuery::~ZelvarResponseQuery() = default;

// A counter is an object of its own under "data". Like every member, it reads
// as empty when "data" is not an object or the counter is missing or null;
// a counter of another JSON type makes the answer malformed.
void ZelvarResponseQuery::readCounter(const json& d, KeyId id, Counter& counter) {
  if (!d.is_object()) return;
  const char* name = keyName(id);
  const auto it = d.find(name);
  if (it == d.end() || it->is_null()) return;
  if (!it->is_object()) {
    markMalformed();
    ZLOG("protocol error: ", name, " is a JSON ",
         it->type_name());
    return;
  }
  counter.check_count = get<std::int32_t>(*it, key::check_count);
  counter.check_total = money(get<std::int64_t>(*it, key::check_total));
}

}  // namespace device
