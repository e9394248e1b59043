#pragma once
// How receipts, cash documents and text lines look on the tape.
#include <cstdint>
#include <string>

#include "config.h"
#include "fiscal_documents.h"
#include "register_state.h"
#include "tape.h"

namespace zemu {

struct Payments {
  std::int64_t cash = 0, credit = 0, postpay = 0, prepay = 0, otherpay = 0;
  std::int64_t change = 0;
};

void print_text_item(Tape& tape, int text_type, const std::string& text);
void print_receipt(Tape& tape, const Register& r, const Config& config, const Payments& paid,
                   const Issued& issued);
void print_cash_document(Tape& tape, const Register& r, const Config& config, std::int64_t amount);
void print_cancelled(Tape& tape, const Register& r);

// Shared with the reports: the shop's heading and the fiscal drive's lines.
void print_heading(Tape& tape, const Register& r);
void print_fiscal_footer(Tape& tape, const Register& r, const Config& config, const Issued& issued);

}  // namespace zemu
