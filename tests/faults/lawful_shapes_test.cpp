// Every device method against the register in each lawful shape of its
// answers: one row per member of an answer record that a register may leave
// out (all of them but the fiscal identity of what it printed, which has
// suites of its own). Each method answers with the result and code it gives
// with the whole answer, and its output differs only where the absent member
// is written: there it holds the member's default.
#include <map>
#include <stdexcept>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "method_scenarios.h"
#include "register_fixture.h"
#include "support/local_time_text.h"

namespace {

using nlohmann::json;

// Where an absent member shows: an attribute of the result document and its
// default's text ("(absent)": the attribute is left out), or in a text output
// a piece that goes.
using Changes = std::vector<std::pair<std::string, std::string>>;

struct Shape {
  std::vector<const char*> exports;  // whose answer leaves the member out (a task's: its final answer)
  std::string member;                // key under "data"; "counter.member" inside a counter
  Changes changes;
};

const std::string kEpoch = localTimeText64(0);

const std::vector<const char*> kShiftTasks = {"zelvar3_fremu_open_shift", "zelvar3_fremu_close_shift",
                                              "zelvar3_fremu_report_state"};
const std::vector<const char*> kAllTasks = {"zelvar3_fremu_open_shift", "zelvar3_fremu_close_shift",
                                            "zelvar3_fremu_report_state", "zelvar3_fremu_close_doc"};
const char* const kCounters[] = {"sales", "buys", "sales_return", "buys_return", "sales_correction", "buys_correction"};

// The rows of the answer records, with the attributes the result documents
// write them to.
std::vector<Shape> shapes() {
  std::vector<Shape> rows = {
      // zelvar3_open; its serial is what Open checks (a register that does not
      // say it is not the configured one).
      {{"zelvar3_open"}, "version", {{" версия 3.1.12;", ""}}},
      // zelvar3_get_info
      {{"zelvar3_get_info"}, "serial", {{"KKTSerialNumber", ""}}},
      {{"zelvar3_get_info"}, "version", {{"FirmwareVersion", ""}}},
      {{"zelvar3_get_info"}, "flash_bank", {}},
      {{"zelvar3_get_info"}, "flash_size", {}},
      {{"zelvar3_get_info"}, "goods_count", {}},
      {{"zelvar3_get_info"}, "boot_version", {}},
      {{"zelvar3_get_info"}, "line_length", {{"(number)", "0"}}},
      // zelvar3_get_state
      {{"zelvar3_get_state"}, "dev_context", {{"Fiscal", "false"}}},
      {{"zelvar3_get_state"}, "fd_mode", {}},      // the emulator's modes are 0
      {{"zelvar3_get_state"}, "fd_ext_mode", {}},
      {{"zelvar3_get_state"}, "agents", {{"AgentTypes", ""}}},
      {{"zelvar3_get_state"}, "taxcode", {{"TaxationSystems", ""}}},
      {{"zelvar3_get_state"}, "fd_number", {{"FNSerialNumber", ""}}},
      {{"zelvar3_get_state"}, "regnum", {{"KKTNumber", ""}}},
      {{"zelvar3_get_state"}, "company_name", {{"CompanyName", ""}}},
      {{"zelvar3_get_state"}, "company_inn", {{"INN", ""}}},
      {{"zelvar3_get_state"}, "sale_address", {{"SaleAddress", ""}}},
      {{"zelvar3_get_state"}, "sale_location", {{"SaleLocation", ""}}},
      {{"zelvar3_get_state"}, "ofd_name", {{"OFDCompany", ""}}},
      {{"zelvar3_get_state"}, "ofd_inn", {{"OFDCompanyINN", ""}}},
      {{"zelvar3_get_state"}, "fns_site", {{"FNSURL", ""}}},
      {{"zelvar3_get_state"}, "sender_email", {{"SenderEmail", ""}}},
      {{"zelvar3_get_state"}, "automat_number", {{"AutomaticNumber", ""}}},
      // zelvar3_get_fdstate
      {{"zelvar3_get_fdstate"}, "fd_number", {}},
      {{"zelvar3_get_fdstate"}, "fd_last_date", {}},
      {{"zelvar3_get_fdstate"}, "fd_last_doc", {{"CheckNumber", "0"}}},
      {{"zelvar3_get_fdstate"}, "fd_flags", {}},
      {{"zelvar3_get_fdstate"}, "fd_phase", {}},
      {{"zelvar3_get_fdstate"}, "shift_id", {{"ShiftNumber", "0"}}},
      {{"zelvar3_get_fdstate"}, "shift_doc_number", {{"ShiftClosingCheckNumber", "0"}}},
      {{"zelvar3_get_fdstate"}, "fd_shift_state", {{"ShiftState", "1"}}},
      {{"zelvar3_get_fdstate"}, "fd_waiting", {{"BacklogDocumentsCounter", "0"}}},
      {{"zelvar3_get_fdstate"}, "fd_waiting_document", {{"BacklogDocumentFirstNumber", "0"}}},
      {{"zelvar3_get_fdstate"}, "fd_waiting_date", {{"BacklogDocumentFirstDateTime", kEpoch}}},
      {{"zelvar3_get_fdstate"}, "fd_expired", {}},
      {{"zelvar3_get_fdstate"}, "fd_reg_left", {}},
      {{"zelvar3_get_fdstate"}, "fd_reg_count", {}},
      {{"zelvar3_get_fdstate"}, "fd_reg_document", {{"DocumentNumber", "0"}}},
      {{"zelvar3_get_fdstate"}, "fd_reg_date", {{"DateTime", kEpoch}}},
      {{"zelvar3_get_fdstate"}, "kkt_ffd_version", {{"FFDVersionKKT", "(absent)"}}},
      {{"zelvar3_get_fdstate"}, "ffd_version", {{"FFDVersionFN", "(absent)"}}},
      // A task's final answer. The shift tasks' number, when absent, is the drive's.
      {kAllTasks, "fd_date", {{"DateTime", kEpoch}}},
      {kShiftTasks, "fd_number", {}},
      {kShiftTasks, "fd_sign", {}},
      {kShiftTasks, "shift_id", {}},
      {{"zelvar3_fremu_close_doc"}, "shift_id", {{"ShiftNumber", "0"}}},
      {kAllTasks, "fd_shift_state", {{"ShiftState", "1"}}},
      {kAllTasks, "fd_error", {{"FNError", "false"}}},
      {kAllTasks, "fd_fail", {{"FNFail", "false"}}},
      {kAllTasks, "fd_overflow", {{"FNOverflow", "false"}}},
      {kAllTasks, "shift_cash", {{"CashBalance", "0"}}},
      {kAllTasks, "fd_waiting", {{"BacklogDocumentsCounter", "0"}}},
      {kAllTasks, "fd_waiting_document", {{"BacklogDocumentFirstNumber", "0"}}},
      {kAllTasks, "fd_waiting_date", {{"BacklogDocumentFirstDateTime", kEpoch}}},
  };
  // The counters of a fresh shift are 0 and 0 (the shift suite has one left
  // out beside counted ones).
  for (const char* counter : kCounters) {
    rows.push_back({kAllTasks, counter, {}});
    for (const char* inner : {".check_count", ".check_total"}) rows.push_back({kAllTasks, counter + std::string(inner), {}});
  }
  return rows;
}

// An output as text: a document or description, a number, or the kind. A
// device identifier names a handle, which a fresh register never gives again.
std::string outputText(const tVariant& v) {
  if (v.vt == VTYPE_PWSTR) {
    const std::string text = textOf(v);
    const bool id = text.rfind("zelvar", 0) == 0 && text.size() > 6 &&
                    text.find_first_not_of("0123456789", 6) == std::string::npos;
    return id ? "zelvar<handle>" : text;
  }
  if (v.vt == VTYPE_I4) return "(number)" + std::to_string(v.lVal);
  if (v.vt == VTYPE_EMPTY) return "(empty)";
  return "(type " + std::to_string(v.vt) + ")";
}

// The output with the absent member's default where it is written.
std::string withDefaults(std::string text, const Changes& changes) {
  for (const auto& [where, value] : changes) {
    if (where == "(number)") {
      if (text.rfind("(number)", 0) == 0) text = "(number)" + value;
      continue;
    }
    if (text.rfind("<?xml", 0) != 0) {  // a text output: the piece goes
      const std::size_t at = text.find(where);
      if (at != std::string::npos) text.replace(at, where.size(), value);
      continue;
    }
    const std::string opening = " " + where + "=\"";
    const std::size_t at = text.find(opening);
    if (at == std::string::npos) continue;
    const std::size_t end = text.find('"', at + opening.size()) + 1;
    text.replace(at, end - at, value == "(absent)" ? std::string() : opening + value + "\"");
  }
  return text;
}

struct Outcome {
  bool answered = false;
  int code = 0;
  std::vector<std::string> outputs;
  std::set<std::string> exports;  // that were called, a task's by its start
};

class LawfulShapes : public RegisterFixture {
 protected:
  Outcome run(const Scenario& s, const json& shape) {
    Outcome r;
    freshRegister(s.fiscal, s.shiftOpen, s.deviceOpen, shape);
    std::vector<tVariant> outs;
    r.answered = call(s.method, s.args, &outs);
    r.code = lastError();
    for (const tVariant& o : outs) r.outputs.push_back(outputText(o));
    for (const JournalCall& c : journalCalls()) r.exports.insert(c.exportName);
    return r;
  }
};

TEST_F(LawfulShapes, EveryMethodTakesEveryAnswerThatLeavesAMemberOut) {
  std::map<std::string, Outcome> whole;
  for (const Scenario& s : scenarios()) {
    whole[s.name] = run(s, json::object());
    ASSERT_TRUE(whole[s.name].answered) << s.name << ": clean run, code " << whole[s.name].code;
  }
  int cases = 0;
  for (const Shape& shape : shapes()) {
    for (const char* exportName : shape.exports) {
      SCOPED_TRACE(std::string(exportName) + " without " + shape.member);
      bool reached = false;
      for (const Scenario& s : scenarios()) {
        const Outcome& clean = whole[s.name];
        if (!clean.exports.count(exportName)) continue;
        SCOPED_TRACE(s.name);
        reached = true;
        ++cases;
        const Outcome lawful = run(s, {{"leave_out", {{exportName, {shape.member}}}}});
        EXPECT_EQ(clean.answered, lawful.answered);
        EXPECT_EQ(clean.code, lawful.code);
        ASSERT_EQ(clean.outputs.size(), lawful.outputs.size());
        // A document method reads the drive's state only for the register's
        // last document, the baseline a lost answer is told by: its output
        // takes nothing from it.
        const bool baselineOnly = std::string(exportName) == "zelvar3_get_fdstate" &&
                                  std::string(s.name) != "GetCurrentStatus" && std::string(s.name) != "GetDataKKT";
        for (std::size_t i = 0; i < clean.outputs.size(); ++i)
          EXPECT_EQ(baselineOnly ? clean.outputs[i] : withDefaults(clean.outputs[i], shape.changes), lawful.outputs[i]);
      }
      EXPECT_TRUE(reached) << "no method reads this answer";
    }
  }
  std::printf("lawful shapes: %d cases\n", cases);
}

// The emulator leaves out what it is told, where it is told, and nothing else.
TEST_F(LawfulShapes, TheEmulatorLeavesOutWhatItIsTold) {
  const Scenario* close = nullptr;
  for (const Scenario& s : scenarios())
    if (std::string(s.name) == "CloseShift") close = &s;
  ASSERT_NE(nullptr, close);
  run(*close, {{"leave_out", {{"zelvar3_fremu_close_shift", {"buys_return", "sales.check_total"}},
                              {"*", {"fd_overflow"}}}}});
  bool seen = false;
  for (const json& e : emulator().journal()) {
    if (e.value("export", "") != "zelvar3_fremu_query") continue;
    const json answer = json::parse(e.value("answer", "{}"));
    if (!answer.contains("data") || !answer["data"].contains("sales")) continue;
    seen = true;
    const json& data = answer["data"];
    EXPECT_FALSE(data.contains("buys_return")) << data.dump();
    EXPECT_FALSE(data.contains("fd_overflow")) << data.dump();
    EXPECT_TRUE(data["sales"].contains("check_count")) << data.dump();
    EXPECT_FALSE(data["sales"].contains("check_total")) << data.dump();
    EXPECT_TRUE(data.contains("buys")) << data.dump();
  }
  EXPECT_TRUE(seen);
  for (const json& e : emulator().journal()) {
    if (e.value("export", "") != "zelvar3_get_fdstate") continue;
    const json data = json::parse(e.value("answer", "{}"))["data"];
    EXPECT_FALSE(data.contains("fd_overflow"));  // "*": every export
    EXPECT_TRUE(data.contains("fd_error"));
  }
  // A shape that names no export, or no member, is no configuration.
  for (const json& bad : {json{{"zelvar3_nothing", {"x"}}}, json{{"*", "fd_error"}}, json{{"*", {""}}},
                          json::array()}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(emulator().reset(json{{"leave_out", bad}}), std::runtime_error);
  }
}

}  // namespace
