#pragma once
// The device side of every task export: what the register does with a
// request that the library has passed on, and what it answers.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "answers.h"
#include "config.h"
#include "register_state.h"
#include "tape.h"

namespace zemu {

struct Device {
  const Config& config;
  Register& reg;
  Tape& tape;
  int connection;  // the handle the task came on
};

using Operation = Outcome (*)(Device& device, const nlohmann::json& request);

// The operation behind a task export, or null for another name.
Operation find_task_operation(const std::string& export_name);

Outcome open_shift(Device& d, const nlohmann::json& request);
Outcome close_shift(Device& d, const nlohmann::json& request);
Outcome report_x(Device& d, const nlohmann::json& request);
Outcome report_state(Device& d, const nlohmann::json& request);
Outcome open_doc(Device& d, const nlohmann::json& request);
Outcome add_item(Device& d, const nlohmann::json& request);
Outcome add_text(Device& d, const nlohmann::json& request);
Outcome set_agent(Device& d, const nlohmann::json& request);
Outcome close_doc(Device& d, const nlohmann::json& request);
Outcome cancel_doc(Device& d, const nlohmann::json& request);
Outcome print(Device& d, const nlohmann::json& request);
Outcome print_doc(Device& d, const nlohmann::json& request);
Outcome registration(Device& d, const nlohmann::json& request);
Outcome close_archive(Device& d, const nlohmann::json& request);

// State checks shared by the operations: a refusal, or nothing.
using Refusal = std::optional<Outcome>;
Refusal unless_fiscal(const Register& r);
Refusal if_document_open(const Register& r);
Refusal unless_shift_works(const Register& r);  // closed: 114, 24 hours or more: 108
Refusal if_shift_open(const Register& r);       // open or expired: 113

// Why a text line or barcode cannot be printed, or "" when it can.
std::string text_item_problem(int text_type, const std::string& text);

}  // namespace zemu
