// Device answers nested beyond 64 levels: each answer record refuses them
// before anything walks them, with the log on and on a thread with the 1 MB
// stack of a Windows host thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "device/answer_status.h"
#include "device/zelvar_records.h"
#include "support/log_capture.h"
#include "support/small_stack_thread.h"

using device::ZelvarResponse;
using device::ZelvarResponseGetFdState;
using device::ZelvarResponseGetInfo;
using device::ZelvarResponseGetState;
using device::ZelvarResponseOpen;
using device::ZelvarResponseQuery;

namespace {

// {"response":0,"data":X} where X nests `levels` containers, the answer
// object itself not counted; the innermost holds a readable member.
std::string answerWithData(std::size_t levels, const char* open = "{\"x\":", const char* close = "}") {
  std::string inner = "{\"line_length\":48}";
  for (std::size_t i = 1; i < levels; ++i) inner = std::string(open) + inner + close;
  return "{\"response\":0,\"data\":" + inner + "}";
}

// The same depth with arrays: data itself stays an object, as every record
// reads it, and holds the arrays.
std::string answerWithArrays(std::size_t levels) {
  std::string inner = "{\"line_length\":48}";
  for (std::size_t i = 2; i < levels; ++i) inner = "[" + inner + "]";
  return "{\"response\":0,\"data\":{\"x\":" + inner + "}}";
}

// Reads a text as one record and tells whether it was valid.
using RecordMaker = std::function<bool(const std::string&)>;

template <typename Record>
RecordMaker maker() {
  return [](const std::string& text) { return Record(text).valid(); };
}

struct RecordCase {
  const char* name;
  RecordMaker make;
};

const RecordCase kRecords[] = {
    {"ZelvarResponse", maker<ZelvarResponse>()},
    {"ZelvarResponseOpen", maker<ZelvarResponseOpen>()},
    {"ZelvarResponseGetInfo", maker<ZelvarResponseGetInfo>()},
    {"ZelvarResponseGetState", maker<ZelvarResponseGetState>()},
    {"ZelvarResponseGetFdState", maker<ZelvarResponseGetFdState>()},
    {"ZelvarResponseQuery", maker<ZelvarResponseQuery>()},
};

struct DepthCase {
  const char* what;
  std::string text;
  bool valid;
};

std::vector<DepthCase> depthCases() {
  return {
      // The answer object is level 1, so data may nest 63 more.
      {"data at 63 levels", answerWithData(63), true},
      {"data at 64 levels", answerWithData(64), false},
      {"arrays, 63 levels", answerWithArrays(63), true},
      {"arrays, 64 levels", answerWithArrays(64), false},
      {"8,000 levels (16 KB)", answerWithData(8000), false},
      {"8,000 arrays, never closed", "{\"data\":" + std::string(8000, '['), false},
      {"brackets in a text do not nest",
       "{\"data\":{\"serial\":\"" + std::string(5000, '[') + "\\\"{{{" + "\"}}", true},
  };
}

TEST(DeepAnswers, EveryRecordRefusesThemOnAOneMegabyteStack) {
  for (const DepthCase& depth : depthCases()) {
    for (const RecordCase& record : kRecords) {
      SCOPED_TRACE(std::string(record.name) + ": " + depth.what);
      LogCapture log;
      bool valid = !depth.valid;
      ASSERT_TRUE(runOnStackOf(kHostThreadStack, [&] { valid = record.make(depth.text); }));
      EXPECT_EQ(depth.valid, valid);
      const auto lines = log.messages("ZelvarResponse::ZelvarResponse");
      if (depth.valid) {
        EXPECT_TRUE(lines.empty());
      } else {
        EXPECT_EQ(std::vector<std::string>{"protocol error: answer nested deeper than 64 levels"},
                  lines);
        // Nothing of the answer reached the log.
        for (const LogRecord& r : log.records()) EXPECT_EQ(std::string::npos, r.message.find("{\"x\""));
      }
    }
  }
}

// The binding's quick status reader reads the same answers as the records.
TEST(DeepAnswers, TheStatusScannerTakesNoDeeperAnswer) {
  for (const DepthCase& depth : depthCases()) {
    SCOPED_TRACE(depth.what);
    std::int32_t response = -1, extended = -1;
    const bool scanned = device::scanStatus(depth.text.c_str(), response, extended);
    if (!depth.valid) {
      EXPECT_FALSE(scanned);
    }
    if (scanned) {
      EXPECT_EQ(ZelvarResponse(depth.text).response, response);
    }
  }
  std::int32_t response = -1, extended = -1;
  EXPECT_TRUE(device::scanStatus(answerWithData(63).c_str(), response, extended));
  EXPECT_EQ(0, response);
}

TEST(DeepAnswers, TheDeepestReadableAnswerIsRead) {
  LogCapture log;
  // Level 1 the answer, level 2 data: line_length sits right in data.
  const ZelvarResponseGetInfo flat(answerWithData(1));
  EXPECT_TRUE(flat.valid());
  EXPECT_EQ(48u, flat.line_length.value);
  // GetState writes its data to the log: the whole of it at the limit.
  std::unique_ptr<ZelvarResponseGetState> state;
  ASSERT_TRUE(runOnStackOf(kHostThreadStack, [&] {
    state = std::make_unique<ZelvarResponseGetState>(answerWithData(63));
  }));
  EXPECT_TRUE(state->valid());
  const auto lines = log.messages("ZelvarResponseGetState::ZelvarResponseGetState");
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(18u + 62u * 6, lines[0].size());  // {"x": and } per level around {"line_length":48}
}

}  // namespace
