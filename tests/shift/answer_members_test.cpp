// Every number a result document writes from a device answer, at the edges
// of the register's types, and absent: the operation answers 0 with the value
// (an absent one's default) written, or 1 with no document when the answer
// does not hold such a number. The answer is the register's own (a clean
// run), with that one member changed. What names the printed document is
// needed: a receipt without its number (or with 0) or its fiscal sign is
// looked up, a shift without its number takes the drive's.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "till_fixture.h"

namespace {

// The register's types as the protocol's tables state them, with the values
// each takes.
enum class Kind { U32, Byte, U16, Seconds, Money, Flag, Unused };
// What an operation does without the member, or with 0 in it.
enum class Need { nothing, document, shift };

struct Value {
  const char* json;  // null: the member is absent
  std::int64_t number;
};
const Value kValues[] = {{"0", 0},   {"70000", 70000}, {"2147483648", 2147483648LL}, {"4294967295", 4294967295LL},
                         {"4294967296", 4294967296LL}, {"-1", -1}, {"3.5", 0}, {"true", 1},
                         {"null", 0}, {nullptr, 0}};

bool takes(Kind kind, const Value& v) {
  if (!v.json || kind == Kind::Unused) return true;  // absent: its default; unused: whatever it holds
  const std::string text = v.json;
  if (text == "3.5" || text == "null") return false;
  if (text == "true") return kind == Kind::Flag;
  switch (kind) {
    case Kind::U32:
    case Kind::Flag: return v.number >= 0 && v.number <= 4294967295LL;
    case Kind::Byte:
    case Kind::U16: return v.number == 0;  // the others are beyond 16 bits
    case Kind::Seconds:
    case Kind::Money:
    case Kind::Unused: return true;
  }
  return false;
}

// The text a taken value is written as.
std::string decimal(std::int64_t n) { return std::to_string(n); }
// A date before 1970 has no local form: the host's empty date.
std::string date(std::int64_t n) { return n < 0 ? "0001-01-01T00:00:00" : localTimeText64(n); }
std::string flag(std::int64_t n) { return n ? "true" : "false"; }
// 0 closed is ShiftState 1; a state beyond 2 leaves the attribute out.
std::string shiftState(std::int64_t n) { return n <= 2 ? std::to_string(n + 1) : "(absent)"; }
// Bits 0 to 7 by number, as the taxation systems and agent types are listed.
std::string bits(std::int64_t n) {
  std::string text;
  for (int bit = 0; bit < 8; ++bit)
    if (n & (1LL << bit)) text += (text.empty() ? "" : ",") + std::to_string(bit);
  return text;
}
std::string fiscal(std::int64_t n) { return flag(n & 0x100); }
using Written = std::function<std::string(std::int64_t)>;

struct Row {
  const char* operation;
  const char* exportName;            // whose answer carries the member
  std::vector<std::string> path;     // the member's keys under "data"
  Kind kind;
  const char* attribute;             // where the document writes it; null: no text compared
  Written written;
  Need need = Need::nothing;
};

const Row kRows[] = {
    {"ProcessCheck", "zelvar3_fremu_close_doc", {"fd_number"}, Kind::U32, "CheckNumber", decimal, Need::document},
    {"ProcessCheck", "zelvar3_fremu_close_doc", {"fd_sign"}, Kind::U32, "FiscalSign", decimal, Need::document},
    {"ProcessCheck", "zelvar3_fremu_close_doc", {"shift_id"}, Kind::U32, "ShiftNumber", decimal},
    {"ProcessCheck", "zelvar3_fremu_close_doc", {"fd_date"}, Kind::Seconds, "DateTime", date},
    {"OpenShift", "zelvar3_fremu_open_shift", {"fd_date"}, Kind::Seconds, "DateTime", date},
    {"OpenShift", "zelvar3_fremu_open_shift", {"shift_id"}, Kind::U32, "ShiftNumber", decimal, Need::shift},
    {"OpenShift", "zelvar3_fremu_open_shift", {"fd_shift_state"}, Kind::Byte, "ShiftState", shiftState},
    {"OpenShift", "zelvar3_fremu_open_shift", {"fd_error"}, Kind::Flag, "FNError", flag},
    {"OpenShift", "zelvar3_fremu_open_shift", {"fd_fail"}, Kind::Flag, "FNFail", flag},
    {"OpenShift", "zelvar3_fremu_open_shift", {"fd_overflow"}, Kind::Flag, "FNOverflow", flag},
    {"CloseShift", "zelvar3_fremu_close_shift", {"shift_id"}, Kind::U32, "ShiftNumber", decimal, Need::shift},
    {"CloseShift", "zelvar3_fremu_close_shift", {"shift_cash"}, Kind::Money, "CashBalance", nullptr},
    {"CloseShift", "zelvar3_fremu_close_shift", {"fd_waiting"}, Kind::U16, "BacklogDocumentsCounter", decimal},
    {"CloseShift", "zelvar3_fremu_close_shift", {"fd_waiting_document"}, Kind::U32, "BacklogDocumentFirstNumber",
     decimal},
    {"CloseShift", "zelvar3_fremu_close_shift", {"fd_waiting_date"}, Kind::Seconds, "BacklogDocumentFirstDateTime",
     date},
    {"CloseShift", "zelvar3_fremu_close_shift", {"sales", "check_count"}, Kind::U32, "CheckCount", decimal},
    {"CloseShift", "zelvar3_fremu_close_shift", {"sales", "check_total"}, Kind::Money, "TotalChecksAmount", nullptr},
    {"ReportCurrentStatusOfSettlements", "zelvar3_fremu_report_state", {"fd_shift_state"}, Kind::Byte, "ShiftState",
     shiftState},
    {"ReportCurrentStatusOfSettlements", "zelvar3_fremu_report_state", {"fd_waiting"}, Kind::U16,
     "BacklogDocumentsCounter", decimal},
    {"ReportCurrentStatusOfSettlements", "zelvar3_fremu_report_state", {"fd_waiting_document"}, Kind::U32,
     "BacklogDocumentFirstNumber", decimal},
    {"ReportCurrentStatusOfSettlements", "zelvar3_fremu_report_state", {"fd_waiting_date"}, Kind::Seconds,
     "BacklogDocumentFirstDateTime", date},
    {"ReportCurrentStatusOfSettlements", "zelvar3_fremu_report_state", {"shift_cash"}, Kind::Money, "CashBalance",
     nullptr},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"shift_id"}, Kind::U32, "ShiftNumber", decimal},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"fd_shift_state"}, Kind::U32, "ShiftState", shiftState},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"fd_last_doc"}, Kind::U32, "CheckNumber", decimal},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"shift_doc_number"}, Kind::U32, "ShiftClosingCheckNumber",
     decimal},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"fd_waiting"}, Kind::U32, "BacklogDocumentsCounter", decimal},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"fd_waiting_document"}, Kind::U32, "BacklogDocumentFirstNumber",
     decimal},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"fd_waiting_date"}, Kind::Seconds, "BacklogDocumentFirstDateTime",
     date},
    {"GetDataKKT", "zelvar3_get_fdstate", {"fd_reg_document"}, Kind::U32, "DocumentNumber", decimal},
    {"GetDataKKT", "zelvar3_get_fdstate", {"fd_reg_date"}, Kind::Seconds, "DateTime", date},
    {"GetDataKKT", "zelvar3_get_fdstate", {"kkt_ffd_version"}, Kind::U32, nullptr, nullptr},
    {"GetDataKKT", "zelvar3_get_fdstate", {"ffd_version"}, Kind::U32, nullptr, nullptr},
    {"GetDataKKT", "zelvar3_get_state", {"dev_context"}, Kind::U32, "Fiscal", fiscal},
    {"GetDataKKT", "zelvar3_get_state", {"fd_mode"}, Kind::U32, nullptr, nullptr},
    {"GetDataKKT", "zelvar3_get_state", {"fd_ext_mode"}, Kind::U32, nullptr, nullptr},
    {"GetDataKKT", "zelvar3_get_state", {"agents"}, Kind::U32, "AgentTypes", bits},
    {"GetDataKKT", "zelvar3_get_state", {"taxcode"}, Kind::U32, "TaxationSystems", bits},
    {"GetLineLength", "zelvar3_get_info", {"line_length"}, Kind::U32, "", decimal},
    // A member the operation does not use cannot make it fail.
    {"GetDataKKT", "zelvar3_get_fdstate", {"fd_waiting"}, Kind::Unused, nullptr, nullptr},
    {"GetDataKKT", "zelvar3_get_info", {"line_length"}, Kind::Unused, nullptr, nullptr},
    {"GetCurrentStatus", "zelvar3_get_fdstate", {"fd_reg_date"}, Kind::Unused, nullptr, nullptr},
    {"ProcessCheck", "zelvar3_fremu_close_doc", {"fd_waiting"}, Kind::Unused, nullptr, nullptr},
    {"ProcessCheck", "zelvar3_fremu_close_doc", {"sales", "check_total"}, Kind::Unused, nullptr, nullptr},
    {"OpenShift", "zelvar3_fremu_open_shift", {"shift_cash"}, Kind::Unused, nullptr, nullptr},
    {"GetLineLength", "zelvar3_get_info", {"serial"}, Kind::Unused, nullptr, nullptr},
};

const char* const kSale =
    "<CheckPackage><Parameters CashierName=\"Кассир\" OperationType=\"1\" TaxationSystem=\"0\"/><Positions>"
    "<FiscalString Name=\"Хлеб\" Quantity=\"1\" PriceWithDiscount=\"45\" AmountWithDiscount=\"45\" "
    "DiscountAmount=\"0\" Department=\"1\" VATRate=\"10\" VATAmount=\"4.09\" PaymentMethod=\"4\" "
    "CalculationSubject=\"1\"/></Positions><Payments Cash=\"45\"/></CheckPackage>";

class AnswerMembers : public Till {
 protected:
  // Puts the register where the operation succeeds.
  void prepare(const std::string& operation) {
    std::string ignored;
    if (operation == "ProcessCheck" || operation == "CloseShift") {
      ASSERT_TRUE(callWithDocument("OpenShift", "", ignored)) << "code " << code();
    }
    emulator().clearJournal();
  }

  // Runs the operation; its output (document text or number) in `output`.
  bool run(const std::string& operation, std::string& output) {
    output.clear();
    if (operation == "ProcessCheck") {
      std::vector<tVariant> p{text(id), text(""), text(kSale), emptyValue()};
      const bool ok = call("ProcessCheck", p);
      if (p[3].vt == VTYPE_PWSTR) output = textOf(p[3]);
      return ok;
    }
    if (operation == "GetDataKKT" || operation == "GetLineLength") {
      std::vector<tVariant> p{text(id), emptyValue()};
      const bool ok = call(operation.c_str(), p);
      if (p[1].vt == VTYPE_PWSTR) output = textOf(p[1]);
      if (p[1].vt == VTYPE_I4) output = std::to_string(p[1].lVal);
      if (p[1].vt == VTYPE_I8) output = std::to_string(p[1].llVal);
      return ok;
    }
    return callWithDocument(operation.c_str(), "", output);
  }

  // The call whose answer carries the member: the export's own for a read,
  // its task's final poll for a task; and which call of that export it is.
  static std::pair<std::string, int> answerCall(const std::string& exportName) {
    const json journal = emulator().journal();
    const bool task = exportName.rfind("zelvar3_fremu_", 0) == 0;
    std::map<std::string, int> seen;
    bool started = false;
    for (const json& e : journal) {
      const std::string name = e.value("export", "");
      ++seen[name];
      if (!task && name == exportName) return {name, seen[name]};
      if (task && name == exportName) started = true;
      if (task && started && name == "zelvar3_fremu_query" &&
          json::parse(e.value("answer", "{}")).value("extended", 0) != 103)
        return {name, seen[name]};
    }
    return {"", 0};
  }
};

// The first attribute of that name in a document.
std::optional<std::string> attribute(const std::string& document, const std::string& name) {
  const std::string opening = " " + name + "=\"";
  const std::size_t at = document.find(opening);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + opening.size();
  return document.substr(from, document.find('"', from) - from);
}

TEST_F(AnswerMembers, EachNumberAtTheEdgesOfItsType) {
  for (const Row& row : kRows) {
    std::string member = row.path[0];
    for (std::size_t i = 1; i < row.path.size(); ++i) member += "." + row.path[i];
    SCOPED_TRACE(std::string(row.operation) + " " + member);
    // The register's own answer.
    resetDevice();
    prepare(row.operation);
    std::string output;
    ASSERT_TRUE(run(row.operation, output)) << "clean run, code " << code();
    const auto [exportName, occurrence] = answerCall(row.exportName);
    ASSERT_FALSE(exportName.empty());
    const json clean = json::parse(emulator().calls(exportName)[static_cast<std::size_t>(occurrence - 1)]["answer"]
                            .get<std::string>());
    ASSERT_TRUE(clean.contains("data")) << clean.dump();
    const std::string cleanWritten = row.attribute && *row.attribute
                                         ? attribute(output, row.attribute).value_or("(absent)")
                                         : std::string();

    for (const Value& v : kValues) {
      SCOPED_TRACE(v.json ? v.json : "absent");
      json answer = clean;
      json* at = &answer["data"];
      for (std::size_t i = 0; i + 1 < row.path.size(); ++i) at = &(*at)[row.path[i]];
      if (v.json) {
        (*at)[row.path.back()] = json::parse(v.json);
      } else {
        at->erase(row.path.back());
      }
      resetDevice();
      prepare(row.operation);
      emulator().inject({{"export", exportName}, {"call", occurrence}, {"text", answer.dump()}});
      const bool answered = run(row.operation, output);
      const bool noneOrZero = !v.json || std::string(v.json) == "0";
      const bool zeroNames = row.need == Need::document && row.path[0] == "fd_number";
      if (row.need == Need::document && (!v.json || (zeroNames && noneOrZero))) {
        // Not known as what the register printed it: looked up, and told so.
        EXPECT_FALSE(answered);
        EXPECT_EQ(1, code());
        EXPECT_EQ("", output) << "no document";
        std::string message;
        lastError(&message);
        EXPECT_NE(std::string::npos, message.find("The receipt was printed as fiscal document")) << message;
      } else if (row.need == Need::shift && noneOrZero) {
        // The shift's number from the drive's state; the rest as answered.
        EXPECT_TRUE(answered) << "code " << code();
        EXPECT_EQ(cleanWritten, attribute(output, row.attribute).value_or("(absent)"));
        // The register's last document before the task, then the shift's number.
        EXPECT_EQ(2u, emulator().calls("zelvar3_get_fdstate").size());
      } else if (takes(row.kind, v)) {
        EXPECT_TRUE(answered) << "code " << code();
        EXPECT_EQ(0, code());
        if (row.attribute && *row.attribute) {
          const std::string written = attribute(output, row.attribute).value_or("(absent)");
          if (row.written) {
            EXPECT_EQ(row.written(v.number), written) << output;
          } else {  // money: ten-thousandths cut to hundredths
            EXPECT_DOUBLE_EQ(static_cast<double>(v.number / 100) / 100.0, std::stod(written));
          }
        } else if (row.attribute) {
          EXPECT_EQ(row.written(v.number), output);
        }
      } else {
        EXPECT_FALSE(answered);
        EXPECT_EQ(1, code());
        EXPECT_EQ("", output) << "no document";
      }
    }
  }
}

// OpenShift and CloseShift whose answer has no data still opened or closed
// the shift: its number is the drive's, every other member its default.
// When the drive's state does not tell it either, 1, and the cashier is told
// what the register did.
TEST_F(AnswerMembers, ShiftAnswersWithoutData) {
  const struct {
    const char* operation;
    const char* told;
  } cases[] = {{"OpenShift", "The register opened the shift, but did not say its number; do not open it again."},
               {"CloseShift", "The register closed the shift, but did not say its number; do not close it again."}};
  const std::string zero = localTimeText64(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    resetDevice();
    prepare(c.operation);
    emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 1}, {"text", R"({"response":0,"extended":0})"}});
    std::string output;
    ASSERT_TRUE(run(c.operation, output)) << "code " << code();
    EXPECT_EQ("1", attribute(output, "ShiftNumber").value_or("(absent)"));
    EXPECT_EQ(zero, attribute(output, "DateTime").value_or("(absent)"));
    EXPECT_EQ("false", attribute(output, "FNError").value_or("(absent)"));

    // The drive's state fails, or has no number either.
    for (const json& drive : {json{{"result", -3}}, json{{"patch", {{"data", {{"shift_id", nullptr}}}}}}}) {
      SCOPED_TRACE(drive.dump());
      resetDevice();
      prepare(c.operation);
      emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 1}, {"text", R"({"response":0,"extended":0})"}});
      json fault = drive;
      fault["export"] = "zelvar3_get_fdstate";
      fault["call"] = 2;  // the first is the register's last document before the task
      emulator().inject(fault);
      EXPECT_FALSE(run(c.operation, output));
      EXPECT_EQ(1, code());
      EXPECT_EQ("", output);
      std::string message;
      EXPECT_EQ(1, lastError(&message));
      EXPECT_EQ(std::string("Protocol error. ") + c.told, message);
      const std::vector<std::string> logged =
          log->messages(std::string("AddInZelvar::") + (c.operation[0] == 'O' ? "openShift" : "closeShift"));
      EXPECT_NE(logged.end(), std::find_if(logged.begin(), logged.end(), [&](const std::string& m) {
                  return m.rfind(c.told, 0) == 0;
                })) << "no log record of what the register did";
    }
  }
}

// The log shows what the host receives: a fiscal sign above 2^31 as the
// unsigned number the result document carries, and for a receipt whose
// answer was lost, the sentence GetLastError's description ends with.
TEST_F(AnswerMembers, TheLogSaysWhatTheHostIsTold) {
  prepare("ProcessCheck");
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"call", 3}, {"patch", {{"data", {{"fd_sign", 3999628330LL}}}}}});
  std::string output;
  ASSERT_TRUE(run("ProcessCheck", output)) << "code " << code();
  EXPECT_EQ("3999628330", attribute(output, "FiscalSign").value_or("(none)"));
  const std::vector<std::string> read = log->messages("ZelvarResponse::get");
  EXPECT_NE(read.end(), std::find(read.begin(), read.end(), "fd_sign = 3999628330"));

  // The next receipt's close answer is lost: the register printed it as the
  // document after this one.
  const std::string printed = std::to_string(std::stoul(attribute(output, "CheckNumber").value_or("0")) + 1);
  emulator().injectLostQueries(3);
  EXPECT_FALSE(run("ProcessCheck", output));
  const std::vector<std::string> told = log->messages("AddInZelvar::processCheck");
  ASSERT_FALSE(told.empty());
  EXPECT_EQ("The receipt was printed as fiscal document " + printed +
                ", but its answer was lost; do not print it again.",
            told.back());
}

}  // namespace
