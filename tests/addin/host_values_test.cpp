#include <gtest/gtest.h>

#include "addin/host_values.h"
#include "support/test_memory.h"
#include "support/variants.h"

using addin::BadHostText;

TEST(HostValues, ToUtf8ConvertsUpToTheFirstZero) {
  const WCHAR_T cyrillic[] = {0x041F, 0x0440, 0x0438, 0};  // При
  EXPECT_EQ(addin::toUtf8(cyrillic), "При");
  const WCHAR_T clef[] = {'a', 0xD834, 0xDD1E, 0};  // a𝄞
  EXPECT_EQ(addin::toUtf8(clef), "a\xF0\x9D\x84\x9E");
  const WCHAR_T embedded[] = {'a', 'b', 0, 'c', 0};
  EXPECT_EQ(addin::toUtf8(embedded), "ab");
  EXPECT_EQ(addin::toUtf8(nullptr), "");
}

TEST(HostValues, UnpairedSurrogatesAreRefused) {
  const WCHAR_T lone_high[] = {'a', 0xD834, 'b', 0};
  const WCHAR_T lone_low[] = {0xDD1E, 0};
  EXPECT_THROW(addin::toUtf8(lone_high), BadHostText);
  EXPECT_THROW(addin::toUtf8(lone_low), BadHostText);
  EXPECT_THROW(addin::toWide(std::string("\xC3")), BadHostText);
}

TEST(HostValues, SetStringParamCountsUtf16Characters) {
  TestMemory memory;
  struct Case { std::string text; uint32_t length; };
  const Case cases[] = {{"", 0}, {"Open", 4}, {"Смена", 5}, {"a\xF0\x9D\x84\x9E", 3}};
  for (const Case& c : cases) {
    tVariant v = emptyValue();
    ASSERT_TRUE(addin::setStringParam(&memory, &v, c.text)) << c.text;
    EXPECT_EQ(v.vt, VTYPE_PWSTR);
    EXPECT_EQ(v.wstr.wstrLen, c.length) << c.text;
    EXPECT_TRUE(memory.owns(v.wstr.pwstrVal));
    EXPECT_EQ(textOf(v), c.text);
  }
}

TEST(HostValues, SetStringParamWithoutMemoryLeavesTheParameter) {
  TestMemory memory;
  memory.refuse = true;
  tVariant v = emptyValue();
  v.vt = VTYPE_I4;
  v.lVal = 5;
  EXPECT_FALSE(addin::setStringParam(&memory, &v, "text"));
  EXPECT_FALSE(addin::setStringParam(nullptr, &v, "text"));
  EXPECT_EQ(v.vt, VTYPE_I4);
  EXPECT_EQ(v.lVal, 5);
}

TEST(HostValues, CopyWideZeroFillsAndAllocatesWhenAsked) {
  const WCHAR_T text[] = {'Z', 'e', 'l', 0};
  WCHAR_T* buffer = nullptr;
  EXPECT_EQ(addin::copyWide(&buffer, text), 3u);
  EXPECT_EQ(addin::toUtf8(buffer), "Zel");
  WCHAR_T small[4] = {'x', 'x', 'x', 'x'};
  WCHAR_T* p = small;
  EXPECT_EQ(addin::copyWide(&p, text, 2), 2u);
  EXPECT_EQ(small[0], WCHAR_T('Z'));
  EXPECT_EQ(small[2], WCHAR_T('x'));
  delete[] buffer;
}

TEST(HostValues, ReadsNumbersByTag) {
  tVariant v = emptyValue();
  v.vt = VTYPE_I2;
  v.lVal = 0x00050007;  // only the low 16 bits count for I2
  EXPECT_EQ(addin::readWholeNumber(v), 7);
  v.vt = VTYPE_UI4;
  EXPECT_EQ(addin::readWholeNumber(v), 0x00050007);

  struct Amount { TYPEVAR vt; double expected; };
  for (const Amount& a : {Amount{VTYPE_I4, 12.0}, Amount{VTYPE_R4, 2.5}, Amount{VTYPE_R8, 1234.56},
                          Amount{VTYPE_PWSTR, 0.0}}) {
    tVariant x = emptyValue();
    x.vt = a.vt;
    if (a.vt == VTYPE_I4) x.lVal = 12;
    if (a.vt == VTYPE_R4) x.fltVal = 2.5f;
    if (a.vt == VTYPE_R8) x.dblVal = 1234.56;
    EXPECT_DOUBLE_EQ(addin::readAmount(x), a.expected) << a.vt;
  }
}

TEST(HostValues, WritesWholeNumbersByTheGivenTag) {
  tVariant i2 = emptyValue(), i4 = emptyValue(), ui = emptyValue(), r8 = emptyValue();
  i2.vt = VTYPE_I2;
  i4.vt = VTYPE_I4;
  ui.vt = VTYPE_UINT;
  r8.vt = VTYPE_R8;
  r8.dblVal = 1.5;
  for (tVariant* v : {&i2, &i4, &ui, &r8}) addin::writeWholeNumber(*v, -2);
  EXPECT_EQ(i2.shortVal, -2);
  EXPECT_EQ(i4.lVal, -2);
  EXPECT_EQ(ui.llVal, -2);  // widened with its sign
  EXPECT_EQ(r8.dblVal, 1.5);
  EXPECT_EQ(ui.vt, VTYPE_UINT);
}

TEST(HostValues, TaggedTextAcceptsBothTextKinds) {
  std::string out;
  char narrow[] = "Ipaddr";
  tVariant p = emptyValue();
  p.vt = VTYPE_PSTR;
  p.str.pstrVal = narrow;
  p.str.strLen = 6;
  EXPECT_TRUE(addin::readTaggedText(p, out));
  EXPECT_EQ(out, "Ipaddr");
  platform::WideString storage = wide("Серийный");
  tVariant w = textValue(storage);
  EXPECT_TRUE(addin::readTaggedText(w, out));
  EXPECT_EQ(out, "Серийный");
  tVariant n = emptyValue();
  n.vt = VTYPE_I4;
  EXPECT_FALSE(addin::readTaggedText(n, out));
  EXPECT_EQ(out, "");
}
