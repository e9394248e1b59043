#pragma once
// The rows an answer record is declared by: one per member, with its key, its
// type as the register means it and the operations that use it. The reading,
// the type and range checks and the log lines follow from them
// (ZelvarResponse::readRows).
#include <cstdint>
#include <string>
#include <variant>

#include "device/keys.h"

namespace device {

// A member as read: its value, and whether the answer carried it. A member
// the answer did not carry keeps its default (text empty, number 0, flag
// false), which the result documents write as they write any value.
template <typename T>
struct Field {
  T value{};
  bool present = false;
};

// One of a shift's counters: a count and a total, an object of its own.
struct Counter {
  Field<std::uint32_t> check_count;
  Field<double> check_total;  // currency units
};

// The operations that read records, as a set: a row names those that use its
// member (whose result document writes it, or that decide by it). For them a
// member of a type or range its row does not take makes the answer
// malformed; for the others it is logged and left at its default. An absent
// member is never a fault here: what an operation cannot do without, it
// checks itself (Field::present).
using Uses = std::uint16_t;
namespace use {
constexpr Uses none = 0;
constexpr Uses registrationData = 1u << 0;  // GetDataKKT
constexpr Uses lineLength = 1u << 1;        // GetLineLength
constexpr Uses driveStatus = 1u << 2;       // GetCurrentStatus
constexpr Uses lastDocument = 1u << 3;      // the register's last fiscal document
constexpr Uses shiftOpened = 1u << 4;       // OpenShift
constexpr Uses shiftClosed = 1u << 5;       // CloseShift
constexpr Uses documentClosed = 1u << 6;    // ProcessCheck, ProcessCorrectionCheck
constexpr Uses settlementReport = 1u << 7;  // ReportCurrentStatusOfSettlements
constexpr Uses connection = 1u << 8;        // zelvar3_open: the serial number compared
constexpr Uses deviceTest = 1u << 9;        // DeviceTest
constexpr Uses shiftNumber = 1u << 10;      // a shift answer's missing number, from the drive
}  // namespace use

// How the register means a member. Numbers are whole (a fraction, a boolean,
// null or a number outside the range are of the wrong type); only a flag
// takes a boolean.
enum class FieldType : std::uint8_t {
  text,     // a JSON string
  byte,     // 0 to 255: modes, masks, states, FFD versions
  u16,      // 0 to 65535
  u32,      // 0 to 2^32 - 1: document numbers, fiscal signs, shift numbers, counts
  i32,      // signed 32 bits
  seconds,  // signed 64 bits: a date-time in seconds since 1970
  money,    // signed 64 bits of ten-thousandths, held in currency units cut to hundredths
  flag,     // a boolean, or 0 to 2^32 - 1: true when not 0
  counter,  // an object of check_count (u32) and check_total (money)
};

template <typename R>
struct Row {
  using Member = std::variant<Field<std::string> R::*, Field<std::uint8_t> R::*, Field<std::uint16_t> R::*,
                              Field<std::uint32_t> R::*, Field<std::int32_t> R::*, Field<std::int64_t> R::*,
                              Field<double> R::*, Field<bool> R::*, Field<Counter> R::*>;
  Member member;
  KeyId key;
  FieldType type;
  Uses usedBy;
};

// What each type is held in.
template <FieldType>
struct Held;
template <> struct Held<FieldType::text> { using type = std::string; };
template <> struct Held<FieldType::byte> { using type = std::uint8_t; };
template <> struct Held<FieldType::u16> { using type = std::uint16_t; };
template <> struct Held<FieldType::u32> { using type = std::uint32_t; };
template <> struct Held<FieldType::i32> { using type = std::int32_t; };
template <> struct Held<FieldType::seconds> { using type = std::int64_t; };
template <> struct Held<FieldType::money> { using type = double; };
template <> struct Held<FieldType::flag> { using type = bool; };
template <> struct Held<FieldType::counter> { using type = Counter; };

// A row: row<type>(member, key, the uses that use it). It takes only a
// member held as its type is.
template <FieldType type, typename R>
constexpr Row<R> row(Field<typename Held<type>::type> R::*member, KeyId key, Uses used = use::none) {
  return {member, key, type, used};
}

}  // namespace device
