/*
 * Checks how the program data folder follows from the `PROGRAMDATA` variable on POSIX systems, and
 * the path conventions used there. The cases change the process's real environment and leave the
 * last value set.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

using platform::WideString;

TEST(ProgramData, IsTheVariableWhenSetElseVarLibAndUnknownWhenRelative) {
  struct Case {
    // Null and empty text are separate inputs with the same result, `/var/lib`.
    const char16_t* variable;  // null: absent
    const char16_t* folder;
  };
  const Case cases[] = {
      {u"/srv/data", u"/srv/data"},
      {u"/srv/data//", u"/srv/data"},
      {u"/", u"/"},
      {u"", u"/var/lib"},
      {nullptr, u"/var/lib"},
      // Relative: the host's current folder, so no folder at all.
      {u"data", u""},
      {u"./data", u""},
      {u"../var/lib", u""},
      {u"~/data", u""},
      {u" /srv/data", u""},
  };
  // Trailing slashes are trimmed, so `/srv/data//` gives `/srv/data`, but a lone `/` stays. A
  // leading space makes a path relative, hence the empty result.
  for (const Case& c : cases) {
    if (c.variable)
      ASSERT_TRUE(platform::setEnv(u"PROGRAMDATA", c.variable));
    else
      ASSERT_EQ(unsetenv("PROGRAMDATA"), 0);
    EXPECT_EQ(platform::systemProgramDataFolder(), WideString(c.folder))
        << (c.variable ? "set" : "absent");
  }
}

TEST(Paths, AreUtf8WithSlashes) {
  EXPECT_EQ(platform::kPathSeparator, u'/');
  EXPECT_EQ(platform::kListSeparator, u':');
  EXPECT_STREQ(platform::kLineEnd, "\n");
  EXPECT_EQ(platform::nativeNarrowPath(u"/tmp/\u043F\u0430\u043F\u043A\u0430"),
            "/tmp/\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");
}
