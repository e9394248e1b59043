#pragma once
// The typed records of the device's answers, each declared once by its rows
// (zelvar_records.cpp): member, key, type as the register means it, and the
// operations that use it. A record is read for one use; valid() of the base
// tells whether the answer was well-formed where that use looks. Every
// member may be absent and then holds its default. Each names its own zlogScope: it would log under its base's
// otherwise.
#include <cstdint>
#include <string>

#include "device/answer_rows.h"
#include "device/zelvar_response.h"

namespace device {

// Answer of zelvar3_open.
class ZelvarResponseOpen : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseOpen";
  explicit ZelvarResponseOpen(AnswerText answer, Uses use = use::none);
  ~ZelvarResponseOpen() override;

  Field<std::string> serial;
  Field<std::string> version;
};

// Answer of zelvar3_get_info.
class ZelvarResponseGetInfo : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseGetInfo";
  explicit ZelvarResponseGetInfo(AnswerText answer, Uses use = use::none);
  ~ZelvarResponseGetInfo() override;

  Field<std::string> serial;
  Field<std::string> version;
  Field<std::int32_t> flash_bank;  // -1 only when the answer has no "data"
  Field<std::uint32_t> flash_size;
  Field<std::uint32_t> goods_count;
  Field<std::uint32_t> boot_version;
  Field<std::uint32_t> line_length;
};

// Answer of zelvar3_get_state.
class ZelvarResponseGetState : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseGetState";
  explicit ZelvarResponseGetState(AnswerText answer, Uses use = use::none);
  ~ZelvarResponseGetState() override;

  Field<std::uint32_t> dev_context;  // bit 8: the register is fiscal
  Field<std::uint32_t> fd_mode;
  Field<std::uint32_t> fd_ext_mode;
  Field<std::uint32_t> agents;
  Field<std::uint32_t> taxcode;
  Field<std::string> fd_drive_serial;  // "fd_number": the fiscal drive's serial number
  Field<std::string> regnum;
  Field<std::string> company_name;
  Field<std::string> company_inn;
  Field<std::string> sale_address;
  Field<std::string> sale_location;
  Field<std::string> ofd_name;
  Field<std::string> ofd_inn;
  Field<std::string> fns_site;
  Field<std::string> sender_email;
  Field<std::string> automat_number;
};

// Answer of zelvar3_get_fdstate. Dates are seconds since 1970.
class ZelvarResponseGetFdState : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseGetFdState";
  explicit ZelvarResponseGetFdState(AnswerText answer, Uses use = use::none);
  ~ZelvarResponseGetFdState() override;

  Field<std::string> fd_drive_serial;  // "fd_number": the fiscal drive's serial number
  Field<std::uint32_t> fd_last_doc;    // number of the last fiscal document
  Field<std::uint32_t> fd_flags;
  Field<std::uint32_t> fd_phase;
  Field<std::uint32_t> shift_id;
  Field<std::uint32_t> shift_doc_number;
  Field<std::uint32_t> fd_shift_state;
  Field<std::uint32_t> fd_waiting;  // 32 bits here, 16 in a task's answer
  Field<std::uint32_t> fd_waiting_document;
  Field<std::uint32_t> fd_reg_count;
  Field<std::uint32_t> fd_reg_left;
  Field<std::uint32_t> fd_reg_document;
  Field<std::uint32_t> kkt_ffd_version;
  Field<std::uint32_t> ffd_version;
  Field<std::int64_t> fd_last_date;
  Field<std::int64_t> fd_waiting_date;
  Field<std::int64_t> fd_expired;
  Field<std::int64_t> fd_reg_date;
};

// Final answer of a task. Dates are seconds since 1970, money in currency units.
class ZelvarResponseQuery : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseQuery";

  explicit ZelvarResponseQuery(AnswerText answer, Uses use = use::none);
  ~ZelvarResponseQuery() override;

  Field<std::int64_t> fd_date;
  Field<std::uint32_t> fd_document_number;  // "fd_number": the fiscal document's number
  Field<std::uint32_t> fd_sign;
  Field<std::uint32_t> shift_id;  // the whole number: shift 65536 is not shift 0
  Field<std::uint8_t> fd_shift_state;
  Field<double> shift_cash;
  Field<std::uint16_t> fd_waiting;
  Field<std::uint32_t> fd_waiting_document;
  Field<std::int64_t> fd_waiting_date;
  Field<bool> fd_error;
  Field<bool> fd_fail;
  Field<bool> fd_overflow;
  Field<Counter> sales;
  Field<Counter> buys;
  Field<Counter> sales_return;
  Field<Counter> buys_return;
  Field<Counter> sales_correction;
  Field<Counter> buys_correction;
};

}  // namespace device
