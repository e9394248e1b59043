#pragma once
// A component with the test's memory manager, as the host first hands it
// over: no device library, no Init.
#include <gtest/gtest.h>

#include <string>

#include "support/hosted_component.h"
#include "support/program_data.h"
#include "support/test_files.h"

class ComponentTest : public ::testing::Test, public HostedComponent {
 protected:
  void SetUp() override {
    testProgramData();
    make();
  }
  void TearDown() override { component->SetLocale(u16("en_US").c_str()); }

  static platform::WideString u16(const std::string& s) { return wide(s); }
};
