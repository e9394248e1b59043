#pragma once
// How the shift reports, the settlement report and the registration reports
// look on the tape.
#include <string>

#include "config.h"
#include "fiscal_documents.h"
#include "register_state.h"
#include "tape.h"

namespace zemu {

void print_shift_opened(Tape& tape, const Register& r, const Config& config, const std::string& cashier,
                        const Issued& issued);
void print_shift_closed(Tape& tape, const Register& r, const Config& config, const std::string& cashier,
                        const Issued& issued);
void print_x_report(Tape& tape, const Register& r, const Config& config);
void print_state_report(Tape& tape, const Register& r, const Config& config, const Issued& issued);
void print_registration_report(Tape& tape, const Register& r, const Config& config, const std::string& title,
                               const Issued& issued);

}  // namespace zemu
