#pragma once
// The register's read-only answers: device information, registration data,
// fiscal drive state and single fiscal tags.
#include <nlohmann/json.hpp>

#include "answers.h"
#include "config.h"
#include "register_state.h"

namespace zemu {

constexpr int kFiscalContext = 0x100;       // dev_context: registered
constexpr int kShiftContext = 0x200;        // dev_context: a shift is open
constexpr int kDocumentContext = 0x400;     // dev_context: a document is open

nlohmann::json info_data(const Config& config);
nlohmann::json state_data(const Register& r);
nlohmann::json fdstate_data(const Register& r);
Outcome fd_tag(const Register& r, const Config& config, int tag);

}  // namespace zemu
