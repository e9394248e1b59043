#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/keys.h"
#include "device/zelvar_records.h"
#include "support/log_capture.h"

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
}

// "fd_number" has identifiers 24 and 59; the records read it as 59, in both
// its meanings (the drive's serial number in the state, a document's number
// in a task's answer), and the log's get lines show that identifier.
TEST(KeyTable, RecordsReadFdNumberAsIdentifier59) {
  const auto count = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  std::vector<std::vector<std::string>> reads;
  {
    LogCapture log;
    const device::ZelvarResponseGetState drive(R"({"data":{"fd_number":"9999"}})");
    EXPECT_EQ("9999", drive.fd_drive_serial.value);
    reads.push_back(log.messages("ZelvarResponse::get"));
  }
  {
    LogCapture log;
    const device::ZelvarResponseQuery document(R"({"response":0,"data":{"fd_number":12}})");
    EXPECT_EQ(12u, document.fd_document_number.value);
    reads.push_back(log.messages("ZelvarResponse::get"));
  }
  for (const auto& lines : reads) {
    EXPECT_EQ(1, count(lines, "59 => fd_number"));
    EXPECT_EQ(0, count(lines, "24 => fd_number"));
  }
}

}  // namespace
