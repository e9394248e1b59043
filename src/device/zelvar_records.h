#pragma once
// The typed records of the device's answers, each declared once by its
// member list: X(type as the register means it, member, the operations that
// use it). The member's key is key::<member>; the list gives both the
// record's members and its rows (zelvar_records.cpp), in the order they are
// read. A record is read for one use; valid() tells whether the answer was
// well-formed where that use looks. Every member may be absent and then
// holds its default. Records are plain values: copied, kept, compared.
#include <cstdint>
#include <string>

#include "device/answer_rows.h"
#include "device/zelvar_response.h"

// Answer of zelvar3_open.
#define ZELVAR_OPEN_RECORD(X)                      \
  X(text, serial, use::connection | use::deviceTest) \
  X(text, version, use::deviceTest)

// Answer of zelvar3_get_info. flash_bank is -1 only when the answer has no
// "data".
#define ZELVAR_GET_INFO_RECORD(X)          \
  X(text, serial, use::registrationData)   \
  X(text, version, use::registrationData)  \
  X(i32, flash_bank, use::none)            \
  X(u32, flash_size, use::none)            \
  X(u32, goods_count, use::none)           \
  X(u32, boot_version, use::none)          \
  X(u32, line_length, use::lineLength)

// Answer of zelvar3_get_state. dev_context bit 8: the register is fiscal;
// fd_drive_serial is "fd_number", the fiscal drive's serial number.
#define ZELVAR_GET_STATE_RECORD(X)               \
  X(u32, dev_context, use::registrationData)     \
  X(u32, fd_mode, use::registrationData)         \
  X(u32, fd_ext_mode, use::registrationData)     \
  X(u32, agents, use::registrationData)          \
  X(u32, taxcode, use::registrationData)         \
  X(text, fd_drive_serial, use::registrationData) \
  X(text, regnum, use::registrationData)         \
  X(text, company_name, use::registrationData)   \
  X(text, company_inn, use::registrationData)    \
  X(text, sale_address, use::registrationData)   \
  X(text, sale_location, use::registrationData)  \
  X(text, ofd_name, use::registrationData)       \
  X(text, ofd_inn, use::registrationData)        \
  X(text, fns_site, use::registrationData)       \
  X(text, sender_email, use::registrationData)   \
  X(text, automat_number, use::registrationData)

// Answer of zelvar3_get_fdstate. Dates are seconds since 1970; fd_last_doc
// is the number of the last fiscal document; fd_waiting has 32 bits here, 16
// in a task's answer.
#define ZELVAR_GET_FD_STATE_RECORD(X)                                   \
  X(text, fd_drive_serial, use::none)                                   \
  X(seconds, fd_last_date, use::none)                                   \
  X(u32, fd_last_doc, use::driveStatus | use::lastDocument)             \
  X(u32, fd_flags, use::none)                                           \
  X(u32, fd_phase, use::none)                                           \
  X(u32, shift_id, use::driveStatus | use::shiftNumber)                 \
  X(u32, shift_doc_number, use::driveStatus)                            \
  X(u32, fd_shift_state, use::driveStatus)                              \
  X(u32, fd_waiting, use::driveStatus)                                  \
  X(u32, fd_waiting_document, use::driveStatus)                         \
  X(seconds, fd_waiting_date, use::driveStatus)                         \
  X(seconds, fd_expired, use::none)                                     \
  X(u32, fd_reg_left, use::none)                                        \
  X(u32, fd_reg_count, use::none)                                       \
  X(u32, fd_reg_document, use::registrationData)                        \
  X(seconds, fd_reg_date, use::registrationData)                        \
  X(u32, kkt_ffd_version, use::registrationData)                        \
  X(u32, ffd_version, use::registrationData)

// Final answer of a task. Dates are seconds since 1970, money in currency
// units; fd_document_number is "fd_number", the fiscal document's number;
// shift_id is the whole number (shift 65536 is not shift 0).
#define ZELVAR_QUERY_RECORD(X)                                                                       \
  X(seconds, fd_date, use::shiftOpened | use::shiftClosed | use::documentClosed)                     \
  X(u32, fd_document_number, use::documentClosed)                                                    \
  X(u32, fd_sign, use::documentClosed)                                                               \
  X(u32, shift_id, use::shiftOpened | use::shiftClosed | use::documentClosed)                        \
  X(byte, fd_shift_state, use::shiftOpened | use::shiftClosed | use::settlementReport)               \
  X(flag, fd_error, use::shiftOpened | use::shiftClosed)                                             \
  X(flag, fd_fail, use::shiftOpened | use::shiftClosed)                                              \
  X(flag, fd_overflow, use::shiftOpened | use::shiftClosed)                                          \
  X(money, shift_cash, use::shiftClosed | use::settlementReport)                                     \
  X(u16, fd_waiting, use::shiftClosed | use::settlementReport)                                       \
  X(u32, fd_waiting_document, use::shiftClosed | use::settlementReport)                              \
  X(seconds, fd_waiting_date, use::shiftClosed | use::settlementReport)                              \
  X(counter, sales, use::shiftClosed)                                                                \
  X(counter, sales_return, use::shiftClosed)                                                         \
  X(counter, sales_correction, use::shiftClosed)                                                     \
  X(counter, buys, use::shiftClosed)                                                                 \
  X(counter, buys_return, use::shiftClosed)                                                          \
  X(counter, buys_correction, use::shiftClosed)

namespace device {

#define ZELVAR_RECORD_MEMBER(kind, member, uses) Field<Held<FieldType::kind>::type> member;

// A record: the answer's status, then its members. Default-made, it is an
// answer with nothing in it.
#define ZELVAR_DECLARE_RECORD(Record, MEMBERS)              \
  struct Record : AnswerStatus {                            \
    static constexpr const char* zlogScope = #Record;       \
    Record() = default;                                     \
    explicit Record(AnswerText answer, Uses use = use::none); \
    MEMBERS(ZELVAR_RECORD_MEMBER)                           \
  };

ZELVAR_DECLARE_RECORD(ZelvarResponseOpen, ZELVAR_OPEN_RECORD)
ZELVAR_DECLARE_RECORD(ZelvarResponseGetInfo, ZELVAR_GET_INFO_RECORD)
ZELVAR_DECLARE_RECORD(ZelvarResponseGetState, ZELVAR_GET_STATE_RECORD)
ZELVAR_DECLARE_RECORD(ZelvarResponseGetFdState, ZELVAR_GET_FD_STATE_RECORD)
ZELVAR_DECLARE_RECORD(ZelvarResponseQuery, ZELVAR_QUERY_RECORD)

#undef ZELVAR_DECLARE_RECORD
#undef ZELVAR_RECORD_MEMBER

}  // namespace device
