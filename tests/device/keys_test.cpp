#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "device/keys.h"

namespace {

TEST(KeyTable, NamesAndGaps) {
  const std::pair<device::KeyId, const char*> cases[] = {
      {1, "version"},        {8, "response"},      {24, "fd_number"},  {30, "extended"},
      {54, "flash_bank"},    {55, ""},             {56, ""},           {57, "boot_version"},
      {59, "fd_number"},     {109, "check_count"}, {115, "line_length"}, {125, "kkt_ffd_version"},
      {0, ""},               {126, ""},            {65535, ""},
  };
  for (const auto& [id, text] : cases) EXPECT_STREQ(text, device::keyName(id)) << id;
  EXPECT_STREQ("line_length", device::keyName(device::key::line_length));
  EXPECT_EQ(59, device::key::fd_number);
}

TEST(KeyTable, ConcurrentFirstUse) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 1000; ++i)
        if (std::string(device::keyName(device::key::shift_id)) != "shift_id") ++wrong[t];
    });
  for (auto& th : threads) th.join();
  for (int w : wrong) EXPECT_EQ(0, w);
}

}  // namespace
