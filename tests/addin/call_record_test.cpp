#include <gtest/gtest.h>

#include "addin/call_record.h"

namespace {

// A call that ends false: WARN for the refusals 2 and 9 to 15, ERROR for the
// other codes; a call that ends true stays DEBUG whatever the code.
TEST(CallRecord, SeverityOfACallThatEndsFalse) {
  using zlog::Severity;
  const Severity expected[16] = {
      Severity::error, Severity::error, Severity::warn,  Severity::error, Severity::error, Severity::error,
      Severity::error, Severity::error, Severity::error, Severity::warn,  Severity::warn,  Severity::warn,
      Severity::warn,  Severity::warn,  Severity::warn,  Severity::warn,
  };
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(addin::callSeverity(false, code), expected[code]) << code;
    EXPECT_EQ(addin::callSeverity(true, code), Severity::debug) << code;
  }
  EXPECT_EQ(addin::callSeverity(false, 16), Severity::error);
  EXPECT_EQ(addin::callSeverity(false, -1), Severity::error);
}

}  // namespace
