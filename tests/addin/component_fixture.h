#pragma once
// A component with the test's memory manager, as the host sets it up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "addin/addin_zelvar.h"
#include "support/test_files.h"
#include "support/program_data.h"
#include "support/test_memory.h"
#include "support/variants.h"

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testProgramData();
    component = std::make_unique<AddInZelvar>();
    component->setMemManager(&memory);
  }
  void TearDown() override { component->SetLocale(u16("en_US").c_str()); }

  static platform::WideString u16(const std::string& s) { return wide(s); }

  // Calls a method by number with the given parameters.
  bool call(long method, std::vector<tVariant>& params, tVariant& result) {
    result = emptyValue();
    return component->CallAsFunc(method, &result, params.empty() ? nullptr : params.data(),
                                 static_cast<long>(params.size()));
  }
  // GetLastError: the code, and its message into *message.
  int32_t lastError(std::string* message = nullptr) {
    std::vector<tVariant> p(1, emptyValue());
    tVariant r;
    EXPECT_TRUE(call(2, p, r));
    EXPECT_EQ(r.vt, VTYPE_I4);
    if (message) *message = p[0].vt == VTYPE_PWSTR ? textOf(p[0]) : std::string("<none>");
    return r.lVal;
  }

  TestMemory memory;
  std::unique_ptr<AddInZelvar> component;
};
