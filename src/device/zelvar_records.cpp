#include "device/zelvar_records.h"

#include <nlohmann/json.hpp>

#include "zlog/log.h"

using nlohmann::json;

namespace device {

namespace {

using namespace rows;

// Each record's rows, in the order its members are read, typed as the
// device protocol's table of that record types them. The last column names
// the operations that use the member: those whose result document writes
// it or that decide by it. Every member may be absent.

using Open = ZelvarResponseOpen;
constexpr Row<Open> kOpenRows[] = {
    row<text>(&Open::serial, key::serial, use::connection | use::deviceTest),
    row<text>(&Open::version, key::version, use::deviceTest),
};

using Info = ZelvarResponseGetInfo;
constexpr Row<Info> kInfoRows[] = {
    row<text>(&Info::serial, key::serial, use::registrationData),
    row<text>(&Info::version, key::version, use::registrationData),
    row<i32>(&Info::flash_bank, key::flash_bank),
    row<u32>(&Info::flash_size, key::flash_size),
    row<u32>(&Info::goods_count, key::goods_count),
    row<u32>(&Info::boot_version, key::boot_version),
    row<u32>(&Info::line_length, key::line_length, use::lineLength),
};

using State = ZelvarResponseGetState;
constexpr Uses kRegistration = use::registrationData;
constexpr Row<State> kStateRows[] = {
    row<u32>(&State::dev_context, key::dev_context, kRegistration),
    row<u32>(&State::fd_mode, key::fd_mode, kRegistration),
    row<u32>(&State::fd_ext_mode, key::fd_ext_mode, kRegistration),
    row<u32>(&State::agents, key::agents, kRegistration),
    row<u32>(&State::taxcode, key::taxcode, kRegistration),
    row<text>(&State::fd_drive_serial, key::fd_drive_serial, kRegistration),
    row<text>(&State::regnum, key::regnum, kRegistration),
    row<text>(&State::company_name, key::company_name, kRegistration),
    row<text>(&State::company_inn, key::company_inn, kRegistration),
    row<text>(&State::sale_address, key::sale_address, kRegistration),
    row<text>(&State::sale_location, key::sale_location, kRegistration),
    row<text>(&State::ofd_name, key::ofd_name, kRegistration),
    row<text>(&State::ofd_inn, key::ofd_inn, kRegistration),
    row<text>(&State::fns_site, key::fns_site, kRegistration),
    row<text>(&State::sender_email, key::sender_email, kRegistration),
    row<text>(&State::automat_number, key::automat_number, kRegistration),
};

using FdState = ZelvarResponseGetFdState;
constexpr Uses kStatus = use::driveStatus;
constexpr Row<FdState> kFdStateRows[] = {
    row<text>(&FdState::fd_drive_serial, key::fd_drive_serial),
    row<seconds>(&FdState::fd_last_date, key::fd_last_date),
    row<u32>(&FdState::fd_last_doc, key::fd_last_doc, kStatus | use::lastDocument),
    row<u32>(&FdState::fd_flags, key::fd_flags),
    row<u32>(&FdState::fd_phase, key::fd_phase),
    row<u32>(&FdState::shift_id, key::shift_id, kStatus | use::shiftNumber),
    row<u32>(&FdState::shift_doc_number, key::shift_doc_number, kStatus),
    row<u32>(&FdState::fd_shift_state, key::fd_shift_state, kStatus),
    row<u32>(&FdState::fd_waiting, key::fd_waiting, kStatus),
    row<u32>(&FdState::fd_waiting_document, key::fd_waiting_document, kStatus),
    row<seconds>(&FdState::fd_waiting_date, key::fd_waiting_date, kStatus),
    row<seconds>(&FdState::fd_expired, key::fd_expired),
    row<u32>(&FdState::fd_reg_left, key::fd_reg_left),
    row<u32>(&FdState::fd_reg_count, key::fd_reg_count),
    row<u32>(&FdState::fd_reg_document, key::fd_reg_document, use::registrationData),
    row<seconds>(&FdState::fd_reg_date, key::fd_reg_date, use::registrationData),
    row<u32>(&FdState::kkt_ffd_version, key::kkt_ffd_version, use::registrationData),
    row<u32>(&FdState::ffd_version, key::ffd_version, use::registrationData),
};

using Query = ZelvarResponseQuery;
constexpr Uses kShift = use::shiftOpened | use::shiftClosed;
constexpr Uses kBacklog = use::shiftClosed | use::settlementReport;
constexpr Uses kClosed = use::documentClosed;
constexpr Row<Query> kQueryRows[] = {
    row<seconds>(&Query::fd_date, key::fd_date, kShift | kClosed),
    row<u32>(&Query::fd_document_number, key::fd_document_number, kClosed),
    row<u32>(&Query::fd_sign, key::fd_sign, kClosed),
    row<u32>(&Query::shift_id, key::shift_id, kShift | kClosed),
    row<byte>(&Query::fd_shift_state, key::fd_shift_state, kShift | use::settlementReport),
    row<flag>(&Query::fd_error, key::fd_error, kShift),
    row<flag>(&Query::fd_fail, key::fd_fail, kShift),
    row<flag>(&Query::fd_overflow, key::fd_overflow, kShift),
    row<money>(&Query::shift_cash, key::shift_cash, kBacklog),
    row<u16>(&Query::fd_waiting, key::fd_waiting, kBacklog),
    row<u32>(&Query::fd_waiting_document, key::fd_waiting_document, kBacklog),
    row<seconds>(&Query::fd_waiting_date, key::fd_waiting_date, kBacklog),
    row<counter>(&Query::sales, key::sales, use::shiftClosed),
    row<counter>(&Query::sales_return, key::sales_return, use::shiftClosed),
    row<counter>(&Query::sales_correction, key::sales_correction, use::shiftClosed),
    row<counter>(&Query::buys, key::buys, use::shiftClosed),
    row<counter>(&Query::buys_return, key::buys_return, use::shiftClosed),
    row<counter>(&Query::buys_correction, key::buys_correction, use::shiftClosed),
};

}  // namespace

ZelvarResponseOpen::ZelvarResponseOpen(AnswerText answer, Uses use) : ZelvarResponse(answer) {
  readRows(*this, kOpenRows, use);
}

ZelvarResponseOpen::~ZelvarResponseOpen() = default;

ZelvarResponseGetInfo::ZelvarResponseGetInfo(AnswerText answer, Uses use) : ZelvarResponse(answer) {
  if (!hasData()) flash_bank.value = -1;
  readRows(*this, kInfoRows, use);
}

ZelvarResponseGetInfo::~ZelvarResponseGetInfo() = default;

ZelvarResponseGetState::ZelvarResponseGetState(AnswerText answer, Uses use) : ZelvarResponse(answer) {
  if (const json* d = dataObject()) ZLOG(d->dump(-1, ' ', false, json::error_handler_t::replace));
  readRows(*this, kStateRows, use);
}

ZelvarResponseGetState::~ZelvarResponseGetState() = default;

ZelvarResponseGetFdState::ZelvarResponseGetFdState(AnswerText answer, Uses use) : ZelvarResponse(answer) {
  readRows(*this, kFdStateRows, use);
}

ZelvarResponseGetFdState::~ZelvarResponseGetFdState() = default;

ZelvarResponseQuery::ZelvarResponseQuery(AnswerText answer, Uses use) : ZelvarResponse(answer) {
  readRows(*this, kQueryRows, use);
}

ZelvarResponseQuery::~ZelvarResponseQuery() = default;

}  // namespace device
