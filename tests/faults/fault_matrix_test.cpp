// The fault matrix: every device handler × every device call it makes ×
// each kind of failure, generated from two tables. A clean run of each
// scenario names its calls (the emulator's journal); each call is then made
// to fail in each way that applies to it. Every case checks the result code,
// that the handler stopped at the failing call (receipts and cash documents
// send exactly one cancel once their opening was sent, unless the register
// refused the opening in so many words, and none before), that
// the output argument was not touched, and that the register is as before
// when the failure came no later than the call that does the work (but for
// the final poll of the document's opening, see below).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "codes/result_codes.h"
#include "method_scenarios.h"
#include "register_fixture.h"

namespace {

using nlohmann::json;
using namespace device;
using namespace codes;

// How a device call fails. Expected codes are those of the binding's
// mapping of library results and answers.
enum class Failure { LibraryResult, Refusal, NotJson, WrongType };
const char* failureName(Failure f) {
  static const char* const names[] = {"library result -3", "refusal", "answer not JSON",
                                      "response of the wrong type"};
  return names[static_cast<int>(f)];
}
constexpr Failure kFailures[] = {Failure::LibraryResult, Failure::Refusal, Failure::NotJson,
                                 Failure::WrongType};

// What kind of call an export is, for the failures that apply and their codes.
enum class CallKind { Open, Close, EnterExit, Read, Task, Poll };

struct ExportRow {
  const char* name;
  CallKind kind;
};
const ExportRow kExports[] = {
    {"zelvar3_open", CallKind::Open},
    {"zelvar3_close", CallKind::Close},
    {"zelvar3_fremu_enter", CallKind::EnterExit},
    {"zelvar3_fremu_exit", CallKind::EnterExit},
    {"zelvar3_get_info", CallKind::Read},
    {"zelvar3_get_state", CallKind::Read},
    {"zelvar3_get_fdstate", CallKind::Read},
    {"zelvar3_fremu_query", CallKind::Poll},
};
CallKind kindOf(const std::string& exportName) {
  for (const ExportRow& row : kExports)
    if (exportName == row.name) return row.kind;
  return CallKind::Task;  // every other export of the handlers starts a task
}

struct Injection {
  json fault;  // without "export" and "call"
  int code;    // the handler's result code; -1: the handler ignores the call's result
};

// The fault for one kind of call and failure; a null fault: not applicable.
Injection injection(CallKind kind, Failure failure) {
  const json refusal = {{"patch", {{"response", 3}, {"extended", 113}}}};
  switch (failure) {
    case Failure::LibraryResult:
      return {{{"result", -3}}, kind == CallKind::Close ? -1 : kProtocolError};
    case Failure::Refusal:
      switch (kind) {
        case CallKind::Open:
          return {{{"patch", {{"response", 7}}}}, kIncompatibleVersion};
        case CallKind::EnterExit:
          return {{{"patch", {{"response", 3}, {"extended", 110}}}}, kOperationFails};
        case CallKind::Close:
          return {nullptr, 0};
        default:  // tasks, their polls and the read calls: the code of "extended"
          return {refusal, kOperationNotAllowed};
      }
    case Failure::NotJson:
      if (kind == CallKind::Close) return {nullptr, 0};
      // An open answered with a text alone comes without a handle.
      return {{{"text", "register busy"}}, kind == CallKind::Open ? kUnknownError : kProtocolError};
    case Failure::WrongType:
      if (kind == CallKind::Close) return {nullptr, 0};
      return {{{"patch", {{"response", "0"}}}}, kProtocolError};
  }
  return {nullptr, 0};
}

class FaultMatrix : public RegisterFixture {};

bool sameBytes(const tVariant& a, const tVariant& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(FaultMatrix, EveryHandlerEveryCallEveryFailure) {
  int cases = 0;
  for (const Scenario& s : scenarios()) {
    const int casesBefore = cases;
    SCOPED_TRACE(s.name);
    freshRegister(s.fiscal, s.shiftOpen, s.deviceOpen);
    ASSERT_TRUE(call(s.method, s.args)) << "clean run, code " << code();
    const std::vector<JournalCall> clean = journalCalls();
    ASSERT_FALSE(clean.empty());
    std::size_t workAt = clean.size();   // index of the call that does the work
    std::size_t openedAt = clean.size(); // index of the poll that ends the opening
    for (std::size_t i = 0; i < clean.size(); ++i) {
      if (s.work && clean[i].exportName == s.work) workAt = i;
      if (s.document && clean[i].exportName == s.document && i + 1 < clean.size())
        openedAt = i + 1;
    }

    for (std::size_t at = 0; at < clean.size(); ++at) {
      const JournalCall& target = clean[at];
      const CallKind kind = kindOf(target.exportName);
      for (Failure failure : kFailures) {
        const Injection inj = injection(kind, failure);
        if (inj.fault.is_null()) continue;
        SCOPED_TRACE(target.exportName + " #" + std::to_string(target.occurrence) + ", " +
                     failureName(failure));
        ++cases;
        freshRegister(s.fiscal, s.shiftOpen, s.deviceOpen);
        const json before = registerState();
        // A query whose answer is lost is asked again three times: all four lost.
        const bool lostQuery =
            kind == CallKind::Poll && (failure == Failure::LibraryResult || failure == Failure::NotJson);
        if (lostQuery) {
          emulator().injectLostQueries(target.occurrence, inj.fault);
        } else {
          json fault = inj.fault;
          fault["export"] = target.exportName;
          fault["call"] = target.occurrence;
          emulator().inject(fault);
        }

        std::vector<tVariant> outs;
        const bool answered = call(s.method, s.args, &outs);
        const std::vector<JournalCall> calls = journalCalls();
        bool ignoredTask = false;
        for (const std::string& name : s.ignored)
          ignoredTask = ignoredTask || target.exportName == name ||
                        (kind == CallKind::Poll && at > 0 && clean[at - 1].exportName == name);
        if (inj.code < 0 || ignoredTask) {  // a result the handler does not look at
          EXPECT_TRUE(answered);
          EXPECT_EQ(kOk, code());
          continue;
        }
        EXPECT_FALSE(answered);
        EXPECT_EQ(inj.code, code());
        for (const tVariant& o : outs) EXPECT_TRUE(sameBytes(staleEmpty(), o)) << "output written";

        // The failing call was the last but for the clean-up: one cancel
        // once the document is open, else none.
        const std::size_t askedAgain = lostQuery ? 3 : 0;
        ASSERT_GT(calls.size(), at + askedAgain);
        for (std::size_t i = at; i <= at + askedAgain; ++i) EXPECT_EQ(target.exportName, calls[i].exportName);
        int cancels = 0;
        for (std::size_t i = at + 1 + askedAgain; i < calls.size(); ++i) {
          const std::string& name = calls[i].exportName;
          if (name == "zelvar3_fremu_cancel_doc") {
            ++cancels;
          } else if (!(name == "zelvar3_fremu_query" && i > 0 &&
                       calls[i - 1].exportName == "zelvar3_fremu_cancel_doc")) {
            bool allowed = false;
            for (const std::string& c : s.cleanUp) allowed = allowed || c == name;
            EXPECT_TRUE(allowed) << "called " << name << " after the failure";
          }
        }
        // The opening and its poll: a refusal (response 3 with its extended)
        // opened nothing; any other failure may have opened the document.
        const bool opening = at + 1 >= openedAt && at <= openedAt;
        const bool mayBeOpen = at > openedAt || (opening && failure != Failure::Refusal);
        // A receipt's close whose answers were all lost was printed: the
        // register's number moved on, so it is no longer open.
        const bool printedUnseen = lostQuery && at > workAt && std::string(s.name).rfind("Process", 0) == 0;
        EXPECT_EQ(s.document && mayBeOpen && !printedUnseen ? 1 : 0, cancels);
        // A failed final poll of the opening leaves what the register did
        // in place: the document may be open, and the rule sends no cancel
        // before a successful open.
        if (at <= workAt && at != openedAt) {
          EXPECT_EQ(before, registerState()) << "the register changed";
        }
      }
    }
    std::printf("%-34s %2zu calls %3d cases\n", s.name, clean.size(), cases - casesBefore);
  }
  std::printf("fault matrix: %d cases\n", cases);
}

}  // namespace
