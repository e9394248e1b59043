#pragma once
// The typed records of the device's answers. Each reads its members from the
// answer's "data" object; what is missing keeps its default. valid() of the
// base tells whether the answer was well-formed. Each names its own zlogScope:
// it would log under its base's otherwise.
#include <cstdint>
#include <string>

#include "device/zelvar_response.h"

namespace device {

// Answer of zelvar3_open.
class ZelvarResponseOpen : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseOpen";
  explicit ZelvarResponseOpen(AnswerText answer);
  ~ZelvarResponseOpen() override;

  std::string serial;
  std::string version;
};

// Answer of zelvar3_get_info.
class ZelvarResponseGetInfo : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseGetInfo";
  explicit ZelvarResponseGetInfo(AnswerText answer);
  ~ZelvarResponseGetInfo() override;

  std::string serial;
  std::string version;
  std::int32_t flash_bank = -1;  // -1 only when the answer has no "data"
  std::int32_t flash_size = 0;
  std::int32_t goods_count = 0;
  std::int32_t boot_version = 0;
  std::int32_t line_length = 0;
};

// Answer of zelvar3_get_state.
class ZelvarResponseGetState : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseGetState";
  explicit ZelvarResponseGetState(AnswerText answer);
  ~ZelvarResponseGetState() override;

  std::int32_t dev_context = 0;  // bit 8: the register is fiscal
  std::int32_t fd_mode = 0;
  std::int32_t fd_ext_mode = 0;
  std::int32_t agents = 0;
  std::int32_t taxcode = 0;
  std::string fd_number;  // serial number of the fiscal drive
  std::string regnum;
  std::string company_name;
  std::string company_inn;
  std::string sale_address;
  std::string sale_location;
  std::string ofd_name;
  std::string ofd_inn;
  std::string fns_site;
  std::string sender_email;
  std::string automat_number;
};

// Answer of zelvar3_get_fdstate. Dates are seconds since 1970.
class ZelvarResponseGetFdState : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseGetFdState";
  explicit ZelvarResponseGetFdState(AnswerText answer);
  ~ZelvarResponseGetFdState() override;

  std::string fd_number;
  std::int32_t fd_last_doc = 0;
  std::int32_t fd_flags = 0;
  std::int32_t fd_phase = 0;
  std::int32_t shift_id = 0;
  std::int32_t shift_doc_number = 0;
  std::int32_t fd_shift_state = 0;
  std::int32_t fd_waiting = 0;
  std::int32_t fd_waiting_document = 0;
  std::int32_t fd_reg_count = 0;
  std::int32_t fd_reg_left = 0;
  std::int32_t fd_reg_document = 0;
  std::int32_t kkt_ffd_version = 0;
  std::int32_t ffd_version = 0;
  std::int64_t fd_last_date = 0;
  std::int64_t fd_waiting_date = 0;
  std::int64_t fd_expired = 0;
  std::int64_t fd_reg_date = 0;
};

// Final answer of a task. Dates are seconds since 1970, money in currency units.
class ZelvarResponseQuery : public ZelvarResponse {
 public:
  static constexpr const char* zlogScope = "ZelvarResponseQuery";
  struct Counter {
    std::int32_t check_count = 0;
    double check_total = 0.0;
  };

  explicit ZelvarResponseQuery(AnswerText answer);
  ~ZelvarResponseQuery() override;

  std::int64_t fd_date = 0;
  std::int32_t fd_number = 0;  // number of the fiscal document
  std::int32_t fd_sign = 0;
  std::uint32_t shift_id = 0;  // the whole number: shift 65536 is not shift 0
  std::uint8_t fd_shift_state = 0;
  double shift_cash = 0.0;
  std::uint16_t fd_waiting = 0;
  std::int32_t fd_waiting_document = 0;
  std::int64_t fd_waiting_date = 0;
  bool fd_error = false;
  bool fd_fail = false;
  bool fd_overflow = false;
  Counter sales;
  Counter buys;
  Counter sales_return;
  Counter buys_return;
  Counter sales_correction;
  Counter buys_correction;

 private:
  void readCounter(const nlohmann::json& data, KeyId key, Counter& counter);
};

}  // namespace device
