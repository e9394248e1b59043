#pragma once
// Everything the simulated register keeps: registration, fiscal drive,
// shift with its counters and cash, the open document and the clock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.h"

namespace zemu {

struct Registration {
  std::string fd_number;  // serial number of the fiscal drive
  std::string regnum, company_name, company_inn, sale_address, sale_location, ofd_name, ofd_inn,
      fns_site, sender_email, automat_number;
  int taxcode = 0;  // bit n: taxation system n
  int agents = 0;
  int fd_mode = 0;
  int fd_ext_mode = 0;
};

constexpr int kMaxRegistrations = 30;  // registrations one fiscal drive takes

// Life phases of the fiscal drive.
enum FdPhase { kPhaseReady = 1, kPhaseFiscal = 3, kPhaseArchiveClosed = 7 };

struct FiscalDrive {
  int phase = kPhaseReady;
  std::int64_t last_doc = 0;
  std::int64_t last_date = 0;
  int reg_count = 0;
  std::int64_t reg_document = 0;
  std::int64_t reg_date = 0;
  std::int64_t first_reg_date = 0;
  // Documents not yet handed to the data operator.
  std::int64_t waiting = 0;
  std::int64_t waiting_document = 0;
  std::int64_t waiting_date = 0;
  int ffd_version = 2;
  int kkt_ffd_version = 2;

  bool fiscal() const { return phase == kPhaseFiscal; }
};

// The drive's error, failure and overflow flags that state answers carry.
// Set by the configuration only; not kept in the state file.
struct DriveFlags {
  bool error = false;
  bool fail = false;
  bool overflow = false;
};

struct Counter {
  std::int64_t count = 0;
  std::int64_t total = 0;
};

// Fiscal counters in the order of their names in counter_names().
enum CounterIndex { kSales, kBuys, kSalesReturn, kBuysReturn, kSalesCorrection, kBuysCorrection, kCounterCount };

struct Shift {
  std::int64_t id = 0;  // 0 until the first shift opens
  bool open = false;
  std::int64_t opened_at = 0;
  std::int64_t doc_count = 0;  // receipts of this shift
  std::int64_t cash = 0;       // cash in the drawer
  std::array<Counter, kCounterCount> counters{};
  Counter deposits, withdrawals;
};

struct Position {
  std::string name, intcode, mark_type, gtin, mark_serial;
  std::int64_t price = 0, quant = 0, amount = 0, discount = 0, tax_value = 0;
  int tax_id = 0, dept_id = 0, payment_method = 0, item_attr = 0;
  nlohmann::json agent = nlohmann::json::object();  // the set-agent request, when one came
};

// text_type 0 is a fiscal position; 1 a text line; 2 to 5 barcodes.
struct DocLine {
  int text_type = 1;
  std::string text;
  Position position;
};

struct Document {
  bool open = false;
  int kind = 0;  // doc_kind of the open-document request
  int taxcode = 0;
  std::string cashier, cashier_inn, client_name, client_inn, client_contact;
  int correction_kind = 0;
  std::int64_t correction_date = 0;
  std::string correction_document, correction_description;
  std::vector<DocLine> lines;
  std::int64_t total = 0;
  int positions = 0;
  int opener = 0;  // the connection that opened it: only it adds to and closes it
};

// How the register numbers its connections: handles count up and are never
// given out again, and a restart ends every connection made before it.
struct Links {
  std::int64_t next_handle = 1;
  std::int64_t restarts = 0;
};

struct Register {
  Registration registration;
  FiscalDrive drive;
  Shift shift;
  Document document;
  RegisterClock clock;
  DriveFlags flags;
  Links links;
};

const std::array<const char*, kCounterCount>& counter_names();

// 0 closed, 1 open, 2 open for 24 hours or more.
enum ShiftState { kShiftClosed = 0, kShiftOpen = 1, kShiftExpired = 2 };
constexpr std::int64_t kShiftLimit = 24 * 60 * 60;
int shift_state(const Register& r);

}  // namespace zemu
