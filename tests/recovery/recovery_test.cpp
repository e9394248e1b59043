// The till recovers by itself: each way of leaving a receipt open on the
// register is followed by Open and a receipt that prints. The component is
// made by GetClassObject and driven through its slots, with the emulator as
// the device library; the register's state file shows whether a document is
// open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "recovery_till.h"

namespace {

using namespace recovery;
using namespace std::chrono_literals;

constexpr const char* kChildVariable = "ZELVAR_RECOVERY_CHILD";

// Calls of the device since the last clear of the journal, polls left out.
std::vector<std::string> exportsCalled() { return emulator().exportsCalled(false); }

// Waits for a condition, at most `limit`; whether it came.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// The child of the killed-host row: a till that dies in its receipt. Every
// poll's answer is lost as "still running", so the receipt's open stays
// unconfirmed until the parent kills this process.
TEST(Recovery, ChildDiesMidReceipt) {
  platform::WideString statePath;
  if (!platform::getEnv(wide(kChildVariable), statePath)) GTEST_SKIP() << "runs as the child of KilledHost";
  Till till(statePath);
  const std::string id = till.open();
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError() << " id " << id;
  emulator().inject({{"export", "zelvar3_fremu_query"}, {"text", R"({"response":3,"extended":103})"}});
  till.processCheck(id, receipt(1));
}

// A state file's document on one line, or what the file holds instead.
std::string documentIn(const platform::WideString& path) {
  if (!testfiles::exists(path)) return "no file";
  const std::string text = testfiles::readFile(path);
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("register")) return text;
  return j["register"]["document"].dump();
}

// What explains a child that opened no receipt: its own output, the
// register's file, and a newer state the register wrote beside it when it
// could not put it in place.
std::string childReport(const platform::WideString& output, const platform::WideString& state) {
  return "\n--- the child's output:\n" + testfiles::readFile(output) + "--- the document in the register's file: " +
         documentIn(state) + "\n--- in the one beside it: " + documentIn(state + wide(".tmp"));
}

struct Way {
  const char* name;
  // Leaves the register with a document open (or, once mended, not) and the
  // till with `id` as its device identifier; `state` is the register's file.
  std::function<void(std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state)> leave;
};

const Way kWays[] = {
    {"a killed host process",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       {
         const platform::WideString output = programDataFile("recovery-child.txt");
         std::filesystem::remove(testfiles::fsPath(state + wide(".tmp")));
         ChildProcess child("Recovery.ChildDiesMidReceipt", kChildVariable, platform::utf16ToUtf8(state),
                            platform::utf16ToUtf8(output));
         ASSERT_TRUE(child.started());
         const bool opened = waitFor([&] { return documentOpen(state); }, 60s);
         child.kill();
         EXPECT_TRUE(opened) << "the child opened no receipt" << childReport(output, state);
       }
       EXPECT_TRUE(documentOpen(state)) << "the killed host left its receipt open";
       // A new host process: the register continues from its file.
       till = std::make_unique<Till>(state);
       id.clear();
     }},
    {"a lost line answer with a failed cancel",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       till = std::make_unique<Till>(state);
       id = till->open();
       ASSERT_TRUE(till->openShift(id)) << "code " << till->lastError() << " id " << id;
       // The second poll is the line's: the register added it, the answer is lost.
       emulator().injectLostQueries(2);
       emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"result", -3}});
       EXPECT_FALSE(till->processCheck(id, receipt(1)));
       EXPECT_EQ(till->lastError(), 1);
       EXPECT_TRUE(documentOpen(state));
     }},
    {"an exception from the library mid-receipt",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       if (!ZELVAR_EXCEPTIONS_CROSS_MODULES) return;  // till stays empty: the row is left out
       till = std::make_unique<Till>(state);
       id = till->open();
       ASSERT_TRUE(till->openShift(id)) << "code " << till->lastError() << " id " << id;
       emulator().inject({{"export", "zelvar3_fremu_add_item"}, {"call", 1}, {"throw", "link lost"}});
       emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"throw", "link lost"}});
       emulator().clearJournal();
       EXPECT_FALSE(till->processCheck(id, receipt(1)));
       EXPECT_EQ(till->lastError(), 5) << "an exception is no success";
       EXPECT_EQ(exportsCalled(), (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_get_fdstate",
                                                            "zelvar3_fremu_add_item", "zelvar3_fremu_cancel_doc"}));
       EXPECT_TRUE(documentOpen(state));
     }},
    {"Close from another thread",
     [](std::unique_ptr<Till>& till, std::string& id, const platform::WideString& state) {
       till = std::make_unique<Till>(state, json{{"task_ms", 20}});
       id = till->open();
       ASSERT_TRUE(till->openShift(id)) << "code " << till->lastError() << " id " << id;
       emulator().clearJournal();
       bool printed = false;
       std::thread host([&] { printed = till->processCheck(id, receipt(8)); });
       const bool started = waitFor(
           [] {
             for (const std::string& name : exportsCalled())
               if (name == "zelvar3_fremu_open_doc") return true;
             return false;
           },
           30s);
       // Close waits for the receipt: the receipt ends whole, then the device closes.
       EXPECT_TRUE(till->call(addin::kClose, {id}));
       host.join();
       EXPECT_TRUE(started);
       EXPECT_TRUE(printed) << "code " << till->lastError();
       EXPECT_FALSE(documentOpen(state));
     }},
};

TEST(Recovery, EveryWayOfLeavingAReceiptOpenEndsInAPrintedReceipt) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    const platform::WideString state = stateFile("recovery");
    std::filesystem::remove(testfiles::fsPath(state));
    std::unique_ptr<Till> till;
    std::string id;
    way.leave(till, id, state);
    if (HasFatalFailure() || !till) continue;
    const std::string again = till->open();
    ASSERT_FALSE(again.empty()) << "code " << till->lastError();
    std::string output;
    EXPECT_TRUE(till->processCheck(again, receipt(1), &output)) << "code " << till->lastError();
    EXPECT_NE(output.find("CheckNumber=\""), std::string::npos) << output;
    EXPECT_EQ(output.find("CheckNumber=\"0\""), std::string::npos) << output;
    EXPECT_FALSE(documentOpen(state));
    till.reset();
  }
}

// Without a new Open: the next document operation cancels once first, and
// the one after it sends no cancel.
TEST(Recovery, AnUnsureSessionCancelsOnceBeforeItsNextDocument) {
  const platform::WideString state = stateFile("unsure");
  std::filesystem::remove(testfiles::fsPath(state));
  Till till(state);
  const std::string id = till.open();
  ASSERT_TRUE(till.openShift(id)) << "code " << till.lastError() << " id " << id;
  emulator().injectLostQueries(2);
  emulator().inject({{"export", "zelvar3_fremu_cancel_doc"}, {"call", 1}, {"result", -3}});
  ASSERT_FALSE(till.processCheck(id, receipt(1)));
  ASSERT_TRUE(documentOpen(state));

  emulator().clearJournal();
  EXPECT_FALSE(till.call(addin::kPrintXReport, {id, ""})) << "the register still holds the receipt";
  EXPECT_EQ(till.lastError(), 14);
  EXPECT_EQ(exportsCalled(), std::vector<std::string>{"zelvar3_fremu_report_x"}) << "no other call cancels";

  emulator().clearJournal();
  // The register's number is still the one read after the opening: the
  // receipt is still open, and this till's to cancel.
  EXPECT_TRUE(till.processCheck(id, receipt(1))) << "code " << till.lastError();
  EXPECT_EQ(exportsCalled(),
            (std::vector<std::string>{"zelvar3_get_fdstate", "zelvar3_fremu_cancel_doc", "zelvar3_fremu_open_doc",
                                      "zelvar3_get_fdstate", "zelvar3_fremu_add_item", "zelvar3_fremu_close_doc"}));
  emulator().clearJournal();
  EXPECT_TRUE(till.processCheck(id, receipt(1))) << "code " << till.lastError();
  EXPECT_EQ(exportsCalled(), (std::vector<std::string>{"zelvar3_fremu_open_doc", "zelvar3_get_fdstate",
                                                       "zelvar3_fremu_add_item", "zelvar3_fremu_close_doc"}));
}

}  // namespace
