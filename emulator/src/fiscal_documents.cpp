/*
 * Issues fiscal documents from the register's counters and clock, and builds the starting register
 * from the configuration. Both work on last_doc, which holds the last number used, so issuing
 * increments it first. The state changes in place in the Register passed in.
 */
#include "fiscal_documents.h"

#include <string>

namespace zemu {
namespace {

std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

Issued issue_fiscal_document(Register& r, const Config& config, std::int64_t total) {
  Issued out;
  out.number = ++r.drive.last_doc;
  out.date = r.clock.now();
  r.drive.last_date = out.date;
  // The slashes keep neighbouring numbers apart: 1/23 and 12/3 would otherwise give the same text.
  out.sign = fnv1a(r.registration.fd_number + "/" + std::to_string(out.number) + "/" +
                   std::to_string(out.date) + "/" + std::to_string(total));
  if (!config.ofd_connected) {
    // Set only as the count leaves 0, so number and date stay those of the first waiting document.
    if (r.drive.waiting == 0) {
      r.drive.waiting_document = out.number;
      r.drive.waiting_date = out.date;
    }
    ++r.drive.waiting;
  }
  return out;
}

Register fresh_register(const Config& config) {
  Register r;
  r.clock = config.has_time ? RegisterClock::standing_at(config.time) : RegisterClock::following_system();
  r.drive.ffd_version = config.ffd_version;
  r.drive.kkt_ffd_version = config.kkt_ffd_version;
  r.registration.fd_number = config.registration.fd_number;
  r.flags = config.drive_flags;
  r.shift.id = config.first_shift_number - 1;
  r.drive.last_doc = config.first_document_number - 1;
  if (!config.fiscal) return r;
  r.registration = config.registration;
  r.drive.phase = kPhaseFiscal;
  r.drive.reg_count = config.registrations;
  // The registration itself uses up the first number: with 1 configured, the next document issued
  // is 2.
  r.drive.reg_document = r.drive.last_doc = config.first_document_number;
  r.drive.reg_date = r.drive.last_date = r.clock.now();
  r.drive.first_reg_date = config.has_registered_at ? config.registered_at : r.drive.reg_date;
  return r;
}

}  // namespace zemu
