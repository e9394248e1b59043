#pragma once
// The register's codes and the words it prints for them.
#include <string>

#include "register_state.h"

namespace zemu {

struct DocKind {
  int code;              // doc_kind
  const char* title;     // first line of the printed document
  const char* operation; // sign of the settlement, empty for cash documents
  int counter;           // CounterIndex, or -1 for deposits and withdrawals
  int cash_sign;         // +1 cash comes in, -1 cash goes out
  bool correction;
  int settlement;        // the fiscal QR code's n: 1 sale, 2 sale return, 3 purchase, 4 purchase return; 0 none
};

const DocKind* find_doc_kind(int code);  // null for an unknown kind
inline bool is_receipt(const DocKind& k) { return k.counter >= 0; }

std::string tax_rate_name(int tax_id);         // "" for an unknown code
std::string taxation_name(int taxcode);        // taxcode = taxation system + 1
std::string barcode_name(int text_type);       // 2 to 5
std::string agent_name(int agent);             // agent = agent type + 1
std::string counter_label(int counter);        // CounterIndex
constexpr int kMaxTaxId = 6;
constexpr int kMaxTaxation = 6;
constexpr int kMaxAgent = 7;
constexpr int kMaxTextType = 5;
constexpr int kMaxDepartment = 16;

std::string format_date(std::int64_t seconds);  // "07.12.2019 10:15", local time
std::string format_qr_date(std::int64_t seconds);  // "20191207T1015", local time

}  // namespace zemu
