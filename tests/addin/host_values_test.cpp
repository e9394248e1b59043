/*
 * Checks the conversions between the host's tagged parameters and the driver's UTF-8 strings,
 * whole numbers and amounts, with no component involved. The readers go by the tag alone, and on a
 * value they refuse they still reset the output, which is why outputs start here as "stale" or 77.
 * The writers either leave the parameter as it was or store a value together with the tag that
 * names it. Most tests are tables of cases, with buffers cut to the exact length where a text's
 * end matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "addin/host_values.h"
#include "support/test_memory.h"
#include "support/variants.h"

using driver::Given;

TEST(HostValues, ToUtf8ConvertsUpToTheFirstZero) {
  const WCHAR_T cyrillic[] = {0x041F, 0x0440, 0x0438, 0};  // При
  EXPECT_EQ(addin::toUtf8(cyrillic), std::optional<std::string>("При"));
  // The pair 0xD834, 0xDD1E is one character, U+1D11E, and becomes a single four-byte UTF-8
  // sequence, not two of three bytes.
  const WCHAR_T clef[] = {'a', 0xD834, 0xDD1E, 0};  // a𝄞
  EXPECT_EQ(addin::toUtf8(clef), std::optional<std::string>("a\xF0\x9D\x84\x9E"));
  const WCHAR_T embedded[] = {'a', 'b', 0, 'c', 0};
  EXPECT_EQ(addin::toUtf8(embedded), std::optional<std::string>("ab"));
  // A null pointer counts as an empty text, not as a failed conversion, which would be nullopt.
  EXPECT_EQ(addin::toUtf8(nullptr), std::optional<std::string>(""));
}

TEST(HostValues, UnpairedSurrogatesAreRefused) {
  const WCHAR_T lone_high[] = {'a', 0xD834, 'b', 0};
  const WCHAR_T lone_low[] = {0xDD1E, 0};
  EXPECT_EQ(addin::toUtf8(lone_high), std::nullopt);
  EXPECT_EQ(addin::toUtf8(lone_low), std::nullopt);
  // The other direction refuses broken input too: 0xC3 opens a two-byte sequence whose second byte
  // is not there.
  EXPECT_EQ(addin::toWide(std::string("\xC3")), std::nullopt);
}

TEST(HostValues, SetStringParamCountsUtf16Characters) {
  TestMemory memory;
  struct Case { std::string text; uint32_t length; };
  // The length is neither bytes nor characters but UTF-16 units: "Смена" is 10 bytes and 5 units,
  // while "a" with the clef is 5 bytes, 2 characters and 3 units, the clef taking a surrogate
  // pair.
  const Case cases[] = {{"", 0}, {"Open", 4}, {"Смена", 5}, {"a\xF0\x9D\x84\x9E", 3}};
  for (const Case& c : cases) {
    tVariant v = emptyValue();
    ASSERT_TRUE(addin::setStringParam(&memory, &v, c.text)) << c.text;
    EXPECT_EQ(v.vt, VTYPE_PWSTR);
    EXPECT_EQ(v.wstr.wstrLen, c.length) << c.text;
    // The text has to lie in a block from the memory manager passed in, for the empty text as
    // well.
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
  // Both ways of having no memory, a manager that refuses and no manager at all, must end before
  // the tag or the value is touched, so the parameter still reads as the number 5.
  EXPECT_FALSE(addin::setStringParam(&memory, &v, "text"));
  EXPECT_FALSE(addin::setStringParam(nullptr, &v, "text"));
  EXPECT_EQ(v.vt, VTYPE_I4);
  EXPECT_EQ(v.lVal, 5);
}

TEST(HostValues, CopyWideZeroFillsAndAllocatesWhenAsked) {
  const WCHAR_T text[] = {'Z', 'e', 'l', 0};
  WCHAR_T* buffer = nullptr;
  // A null destination makes copyWide allocate the block, which the caller then frees with
  // delete[]. The returned 3 leaves out the terminating zero, yet the zero must be in the block,
  // since toUtf8 below reads up to it.
  EXPECT_EQ(addin::copyWide(&buffer, text), 3u);
  EXPECT_EQ(addin::toUtf8(buffer), std::optional<std::string>("Zel"));
  WCHAR_T small[4] = {'x', 'x', 'x', 'x'};
  WCHAR_T* p = small;
  // With a length given, exactly that many units are written and no zero is added: the third unit
  // stays 'x', so the caller can't treat the result as terminated.
  EXPECT_EQ(addin::copyWide(&p, text, 2), 2u);
  EXPECT_EQ(small[0], WCHAR_T('Z'));
  EXPECT_EQ(small[2], WCHAR_T('x'));
  delete[] buffer;
}

// A parameter of the given tag whose value area holds `bits` (stale bytes
// for the tags that carry no value).
tVariant tagged(TYPEVAR vt, uint64_t bits = 0x1122334455667788ull) {
  tVariant v = emptyValue();
  // The bits go in whatever the tag is. A reader that took them for a text pointer would follow a
  // wild address, so a wrong look at the value area is unlikely to pass quietly.
  v.ullVal = bits;
  v.vt = vt;
  return v;
}

TEST(HostValues, TextIsReadByItsTag) {
  std::string out = "stale";
  // Nothing but the two text kinds and the empty ones is a text, whatever the
  // value area holds.
  const TYPEVAR others[] = {VTYPE_I2, VTYPE_I4, VTYPE_R4, VTYPE_R8, VTYPE_DATE, VTYPE_TM, VTYPE_INTERFACE,
                     VTYPE_ERROR, VTYPE_BOOL, VTYPE_VARIANT, VTYPE_I1, VTYPE_UI1, VTYPE_UI2,
                     VTYPE_UI4, VTYPE_I8, VTYPE_UI8, VTYPE_INT, VTYPE_UINT, VTYPE_HRESULT,
                     VTYPE_BLOB, VTYPE_CLSID, TYPEVAR(25), TYPEVAR(0x2016), TYPEVAR(0xFFFF)};
  for (TYPEVAR vt : others) {
    // The refusal also empties the output, so a caller that ignores the answer doesn't go on with
    // an earlier text.
    EXPECT_EQ(addin::readText(tagged(vt), out), Given::WrongKind) << vt;
    EXPECT_EQ(out, "") << vt;
  }
  for (TYPEVAR vt : {TYPEVAR(VTYPE_EMPTY), TYPEVAR(VTYPE_NULL)}) {
    out = "stale";
    // An empty or null parameter is a given text of no characters, not a wrong kind; the stale
    // bits under the tag must not be read.
    EXPECT_EQ(addin::readText(tagged(vt), out), Given::Yes) << vt;
    EXPECT_EQ(out, "") << vt;
  }
}

TEST(HostValues, WideTextStopsAtItsStoredLength) {
  struct Case { std::vector<WCHAR_T> chars; uint32_t length; bool ok; std::string expected; };
  const WCHAR_T Z = 0;
  // The text ends at the stored length or at the first zero, whichever comes first. Only a length
  // of 0 lifts the limit, and then the buffer must hold a zero to stop at.
  const Case cases[] = {
      {{'z', 'e', 'l', 'v', 'a', 'r', '1'}, 7, true, "zelvar1"},   // no terminating zero
      {{'z', 'e', 'l', 'v', 'a', 'r', '1'}, 3, true, "zel"},
      {{'a', 'b', Z, 'c'}, 4, true, "ab"},                         // an embedded zero ends it
      {{'a', 'b', Z}, 0, true, "ab"},                              // length 0: up to the zero
      {{0x0421, 0x043C, Z}, 2, true, "См"},
  };
  for (const Case& c : cases) {
    std::vector<WCHAR_T> heap(c.chars);  // exactly as long as its stored length says
    tVariant v = tagged(VTYPE_PWSTR);
    v.wstr.pwstrVal = heap.data();
    v.wstr.wstrLen = c.length;
    std::string out = "stale";
    EXPECT_EQ(addin::readText(v, out), c.ok ? Given::Yes : Given::WrongKind) << c.expected;
    EXPECT_EQ(out, c.expected);
  }
  // The second text ends on its high surrogate: the reader has to refuse it at the stored length,
  // without looking at a unit past the end for the other half.
  for (std::vector<WCHAR_T> bad : {std::vector<WCHAR_T>{'a', 0xD834, 'b'},  // unpaired surrogate
                                   std::vector<WCHAR_T>{'a', 0xD834}}) {
    tVariant v = tagged(VTYPE_PWSTR);
    v.wstr.pwstrVal = bad.data();
    v.wstr.wstrLen = static_cast<uint32_t>(bad.size());
    std::string out = "stale";
    EXPECT_EQ(addin::readText(v, out), Given::Unconvertible);
    EXPECT_EQ(out, "");
  }
  // A null pointer is an empty text only while its length is also 0. With a length of 4 the
  // parameter contradicts itself and is a wrong kind, not an unconvertible text.
  tVariant null = tagged(VTYPE_PWSTR);
  null.wstr.pwstrVal = nullptr;
  null.wstr.wstrLen = 0;
  std::string out;
  EXPECT_EQ(addin::readText(null, out), Given::Yes);
  null.wstr.wstrLen = 4;
  EXPECT_EQ(addin::readText(null, out), Given::WrongKind);
}

TEST(HostValues, NarrowTextMustBeUtf8) {
  struct Case { std::string bytes; uint32_t length; bool ok; std::string expected; };
  const Case cases[] = {
      {"Ipaddr", 6, true, "Ipaddr"},
      {"Ipaddr", 2, true, "Ip"},
      {std::string("ab\0c", 4), 4, true, "ab"},
      {"Серийный", 0, true, "Серийный"},
  };
  for (const Case& c : cases) {
    std::vector<char> heap(c.bytes.begin(), c.bytes.end());
    // Only a length of 0 gets a terminator, as the reader then has nothing else to stop at; the
    // other buffers end right at their last byte.
    if (c.length == 0) heap.push_back('\0');
    tVariant v = tagged(VTYPE_PSTR);
    v.str.pstrVal = heap.data();
    v.str.strLen = c.length;
    std::string out = "stale";
    EXPECT_EQ(addin::readText(v, out), c.ok ? Given::Yes : Given::WrongKind) << c.expected;
    EXPECT_EQ(out, c.expected);
  }
  // An incomplete sequence, an encoded surrogate, an overlong form.
  for (std::string bad : {std::string("\xC3"), std::string("\xED\xA0\x80"), std::string("\xC0\xAF")}) {
    // Decoded loosely, "\xED\xA0\x80" would give the surrogate U+D800 and "\xC0\xAF" a plain "/",
    // so the reader has to check the form of each sequence and not just its lead byte.
    tVariant v = tagged(VTYPE_PSTR);
    v.str.pstrVal = &bad[0];
    v.str.strLen = static_cast<uint32_t>(bad.size());
    std::string out = "stale";
    EXPECT_EQ(addin::readText(v, out), Given::Unconvertible);
    EXPECT_EQ(out, "");
  }
}

TEST(HostValues, WholeNumbersByTag) {
  struct Case { tVariant v; bool ok; int64_t expected; };
  // The value area is zeroed before one member is set, so reading a wider member than the tag
  // names shows up: -5 stored as one byte would come out as 251.
  auto with = [](TYPEVAR vt, auto set) { tVariant v = tagged(vt, 0); set(v); return v; };
  // A floating value passes only when it is whole and fits 64 signed bits: 2.0 gives 2, while 1.5,
  // 1e19 and NaN are refused, as is an unsigned value above the signed range. A boolean is not
  // taken as 0 or 1. The VTYPE_I2 case would read 327687 if all 32 bits were used.
  const Case cases[] = {
      {with(VTYPE_I1, [](tVariant& v) { v.i8Val = -5; }), true, -5},
      {with(VTYPE_I2, [](tVariant& v) { v.lVal = 0x00050007; }), true, 7},  // low 16 bits only
      {with(VTYPE_I4, [](tVariant& v) { v.lVal = -3; }), true, -3},
      {with(VTYPE_INT, [](tVariant& v) { v.lVal = 2; }), true, 2},
      {with(VTYPE_I8, [](tVariant& v) { v.llVal = 1LL << 40; }), true, 1LL << 40},
      {with(VTYPE_UI1, [](tVariant& v) { v.ui8Val = 255; }), true, 255},
      {with(VTYPE_UI2, [](tVariant& v) { v.ushortVal = 65535; }), true, 65535},
      {with(VTYPE_UI4, [](tVariant& v) { v.ulVal = 4000000000u; }), true, 4000000000LL},
      {with(VTYPE_UI8, [](tVariant& v) { v.ullVal = 9; }), true, 9},
      {with(VTYPE_UI8, [](tVariant& v) { v.ullVal = ~0ull; }), false, 0},
      {with(VTYPE_UINT, [](tVariant& v) { v.ullVal = 12; }), true, 12},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = 2.0; }), true, 2},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = -1e15; }), true, -1000000000000000LL},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = 1.5; }), false, 0},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = 1e19; }), false, 0},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = std::nan(""); }), false, 0},
      {with(VTYPE_R4, [](tVariant& v) { v.fltVal = 3.0f; }), true, 3},
      {with(VTYPE_R4, [](tVariant& v) { v.fltVal = 0.25f; }), false, 0},
      {with(VTYPE_BOOL, [](tVariant& v) { v.bVal = true; }), false, 0},
      {tagged(VTYPE_PWSTR), false, 0},
      {tagged(VTYPE_EMPTY), false, 0},
      {tagged(VTYPE_DATE), false, 0},
  };
  for (const Case& c : cases) {
    int64_t out = 77;
    EXPECT_EQ(addin::readWholeNumber(c.v, out), c.ok) << c.v.vt;
    EXPECT_EQ(out, c.expected) << c.v.vt;
  }
}

TEST(HostValues, AmountsByTag) {
  struct Case { tVariant v; bool ok; double expected; };
  auto with = [](TYPEVAR vt, auto set) { tVariant v = tagged(vt, 0); set(v); return v; };
  // Unlike whole numbers, amounts may have a fraction, but they must be finite. The fractions
  // chosen, such as 2.5 and -150.5, are exact in binary, so the results can be compared for
  // equality even after widening from float.
  const Case cases[] = {
      {with(VTYPE_I4, [](tVariant& v) { v.lVal = 12; }), true, 12.0},
      {with(VTYPE_I2, [](tVariant& v) { v.shortVal = -150; }), true, -150.0},
      {with(VTYPE_I8, [](tVariant& v) { v.llVal = 1000; }), true, 1000.0},
      {with(VTYPE_UI1, [](tVariant& v) { v.ui8Val = 7; }), true, 7.0},
      {with(VTYPE_R4, [](tVariant& v) { v.fltVal = 2.5f; }), true, 2.5},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = -150.5; }), true, -150.5},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = std::nan(""); }), false, 0.0},
      {with(VTYPE_R8, [](tVariant& v) { v.dblVal = HUGE_VAL; }), false, 0.0},
      {with(VTYPE_BOOL, [](tVariant& v) { v.bVal = true; }), false, 0.0},
      {tagged(VTYPE_PWSTR), false, 0.0},
      {tagged(VTYPE_PSTR), false, 0.0},
      {tagged(VTYPE_EMPTY), false, 0.0},
  };
  for (const Case& c : cases) {
    double out = 77;
    EXPECT_EQ(addin::readAmount(c.v, out), c.ok) << c.v.vt;
    EXPECT_EQ(out, c.expected) << c.v.vt;
  }
}

TEST(HostValues, WritesWholeNumbersByTheHostsTag) {
  struct Case { TYPEVAR given; int64_t value; TYPEVAR tag; double asDouble; int64_t asInteger; };
  // The host's numeric tag is kept when the value fits it. Otherwise the value goes out as
  // VTYPE_I4, or as VTYPE_I8 when 32 bits are too few: 70000 is past the 32767 of VTYPE_I2 and
  // becomes VTYPE_I4, while 1LL << 40 needs VTYPE_I8. Each row fills the expected column for its
  // resulting tag and leaves the other 0.
  const Case cases[] = {
      {VTYPE_I2, -2, VTYPE_I2, 0, -2},
      {VTYPE_I4, 48, VTYPE_I4, 0, 48},
      {VTYPE_I8, -2, VTYPE_I8, 0, -2},
      {VTYPE_UINT, -2, VTYPE_UINT, 0, -2},  // widened with its sign
      {VTYPE_UI1, 200, VTYPE_UI1, 0, 200},
      {VTYPE_R8, 48, VTYPE_R8, 48.0, 0},
      {VTYPE_R4, 48, VTYPE_R4, 48.0, 0},
      {VTYPE_EMPTY, 48, VTYPE_I4, 0, 48},
      {VTYPE_NULL, 48, VTYPE_I4, 0, 48},
      {VTYPE_PWSTR, 48, VTYPE_I4, 0, 48},
      {VTYPE_BOOL, 48, VTYPE_I4, 0, 48},
      {VTYPE_I2, 70000, VTYPE_I4, 0, 70000},        // beyond the host's kind
      {VTYPE_UI1, -1, VTYPE_I4, 0, -1},
      {VTYPE_EMPTY, 1LL << 40, VTYPE_I8, 0, 1LL << 40},
  };
  for (const Case& c : cases) {
    tVariant v = tagged(c.given);
    addin::writeWholeNumber(v, c.value);
    EXPECT_EQ(v.vt, c.tag) << c.given;
    // The member is picked by the tag the call left, not by the one given, since that is how the
    // host will read the value.
    switch (v.vt) {
      case VTYPE_I2: EXPECT_EQ(v.shortVal, c.asInteger); break;
      case VTYPE_I4: EXPECT_EQ(v.lVal, c.asInteger); break;
      // All 64 bits are compared for both tags: if only the low half were written, the stale upper
      // half from tagged would spoil the -2.
      case VTYPE_I8:
      case VTYPE_UINT: EXPECT_EQ(v.llVal, c.asInteger); break;
      case VTYPE_UI1: EXPECT_EQ(v.ui8Val, c.asInteger); break;
      case VTYPE_R8: EXPECT_EQ(v.dblVal, c.asDouble); break;
      case VTYPE_R4: EXPECT_EQ(v.fltVal, c.asDouble); break;
      default: ADD_FAILURE() << v.vt;
    }
  }
}
