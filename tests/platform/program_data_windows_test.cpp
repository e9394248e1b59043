/*
 * Checks on Windows that looking up the program data folder leaves the calling thread's COM state
 * as it found it, and that paths use Windows separators.
 */
#include <gtest/gtest.h>
#include <objbase.h>

#include "platform/platform.h"

using platform::WideString;

namespace {

// True when COM was not initialised on this thread before the call.
bool threadWithoutCom() {
  // S_OK means this call was the first initialisation; S_FALSE means COM was already there. Both
  // succeed and need a matching CoUninitialize, while a failed call must not be balanced.
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr == S_OK;
}

}  // namespace

TEST(ProgramData, ThreadWithoutComGetsItForTheLookupAlone) {
  ASSERT_TRUE(threadWithoutCom()) << "the test starts on a thread without COM";
  const WideString folder = platform::systemProgramDataFolder();
  // Guards the `substr` and `back` calls below, which need a drive, colon and backslash at least.
  ASSERT_GE(folder.size(), 3u);
  EXPECT_EQ(folder.substr(1, 2), L":\\");
  EXPECT_NE(folder.back(), L'\\');
  EXPECT_TRUE(platform::isDirectory(folder));
  EXPECT_TRUE(threadWithoutCom()) << "what the lookup initialised it uninitialised";
  {
    platform::ComScope com;
    EXPECT_EQ(platform::systemProgramDataFolder(), folder);
    // The host's own COM stays as the host set it.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE shows that the scope's initialisation survived the lookup.
    EXPECT_EQ(again, S_FALSE);
    if (SUCCEEDED(again)) CoUninitialize();
  }
  EXPECT_TRUE(threadWithoutCom());
}

TEST(Paths, AreWideWithBackslashes) {
  EXPECT_EQ(platform::kPathSeparator, L'\\');
  EXPECT_EQ(platform::kListSeparator, L';');
  EXPECT_STREQ(platform::kLineEnd, "\r\n");
}
