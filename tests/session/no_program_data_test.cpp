// Without a program-data folder the add-in takes nothing from the current
// folder: a library configuration there names a library that would load.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/device_till.h"

TEST(NoProgramData, TheCurrentFoldersLibraryIsNotLoaded) {
  installEmulatorAsDeviceLibrary();
  const std::filesystem::path here = std::filesystem::current_path() / "Zelvar Engineering";
  std::filesystem::create_directories(here / "library");
  testfiles::writeFile(testfiles::wide((here / "library" / "config").u8string()),
                       "[library]\npath = " + platform::utf16ToUtf8(emulator().path()) + "\n");
  emulator().reset(nlohmann::json::object());

  platform::setProgramDataFolderUnknown(true);
  AddInZelvar component;
  TestMemory memory;
  component.setMemManager(&memory);
  int connection = 0;
  EXPECT_TRUE(component.Init(&connection));
  std::vector<tVariant> p(1, emptyValue());
  tVariant r = emptyValue();
  ASSERT_TRUE(component.CallAsFunc(addin::kGetDescription, &r, p.data(), 1));
  const std::string description = textOf(p[0]);
  EXPECT_NE(description.find("MainDriverInstalled=\"false\" DriverVersion=\"\""), std::string::npos)
      << description;
  ASSERT_TRUE(component.CallAsFunc(addin::kOpen, &r, p.data(), 1));
  EXPECT_FALSE(r.bVal);
  EXPECT_EQ(component.lastResultCode(), 7);
  EXPECT_TRUE(emulator().journal().empty()) << "no device call";
  EXPECT_FALSE(std::filesystem::exists(here / "AddInZelvar")) << "no folder made here";

  // With the folder known again, Init binds the library it names.
  platform::setProgramDataFolderUnknown(false);
  EXPECT_TRUE(component.Init(&connection));
  ASSERT_TRUE(component.CallAsFunc(addin::kGetDescription, &r, p.data(), 1));
  EXPECT_NE(textOf(p[0]).find("MainDriverInstalled=\"true\""), std::string::npos);
  std::filesystem::remove_all(here);
}
