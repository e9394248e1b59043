/*
 * Calls the component's methods by number and checks two answers that must be kept apart: whether
 * the dispatch took the call, and what the method then left in its result and in the last error
 * code. A call the dispatch refuses returns false and changes nothing; a method that fails once
 * accepted still returns true, with a boolean false as its result. The component comes from the
 * fixture without a device library, and the order of calls within a test matters because the last
 * code stays until another replaces it.
 */
#include <string>

#include "component_fixture.h"

TEST_F(ComponentTest, InterfaceRevisionWithAnyCount) {
  for (size_t count : {0u, 1u, 5u}) {
    std::vector<tVariant> params(count, emptyValue());
    tVariant r;
    ASSERT_TRUE(call(addin::kGetInterfaceRevision, params, r));
    EXPECT_EQ(r.vt, VTYPE_I4);
    EXPECT_EQ(r.lVal, 3001);
  }
}

TEST_F(ComponentTest, WrongCountsAndNumbersAreRefusedUntouched) {
  struct Case { long method; size_t count; };
  // Counts other than the method's own, numbers past either end of the
  // table, and the one method the dispatch refuses with its own count.
  const Case cases[] = {{addin::kGetDescription, 2}, {addin::kGetDescription, 0}, {addin::kProcessCheck, 3},
                        {addin::kGetLineLength, 1},  {addin::kGetLastError, 0},   {addin::kMethodCount, 1},
                        {-1, 0},                     {addin::kPrintCheckCopy, 2}, {addin::kPrintCheckCopy, 0}};
  for (const Case& c : cases) {
    std::vector<tVariant> params(c.count, emptyValue());
    tVariant r = emptyValue();
    // The tag is set to one that a refused call must leave behind; on an empty result, a dispatch
    // that cleared it first would go unnoticed.
    r.vt = VTYPE_R8;
    EXPECT_FALSE(component->CallAsFunc(c.method, &r, params.data(), static_cast<long>(c.count)))
        << c.method << "/" << c.count;
    EXPECT_EQ(r.vt, VTYPE_R8);
    for (const tVariant& p : params) EXPECT_EQ(p.vt, VTYPE_EMPTY);
  }
  EXPECT_EQ(lastError(), 0);
}

TEST_F(ComponentTest, OpenCashDrawerIsUnsupportedWithAnyCount) {
  for (size_t count : {0u, 1u, 3u}) {
    std::vector<tVariant> params(count, emptyValue());
    tVariant r;
    ASSERT_TRUE(call(addin::kOpenCashDrawer, params, r));
    EXPECT_EQ(r.vt, VTYPE_BOOL);
    EXPECT_FALSE(r.bVal);
  }
  std::string message;
  EXPECT_EQ(lastError(&message), 4);
  EXPECT_EQ(message, "Unsupported");
  EXPECT_EQ(lastError(&message), 4);  // asking again changes nothing
  // The message follows the locale at the time of asking: the same 4 now reads in Russian, with no
  // failing call in between.
  component->SetLocale(u16("ru_RU").c_str());
  EXPECT_EQ(lastError(&message), 4);
  EXPECT_EQ(message, "Не поддерживается");
}

TEST_F(ComponentTest, DeviceMethodsWithoutLibraryAnswerCode7) {
  platform::WideString id = u16("zelvar1");
  const long methods[] = {addin::kOpen,
                          addin::kClose,
                          addin::kDeviceTest,
                          addin::kGetDataKKT,
                          addin::kOperationFN,
                          addin::kOpenShift,
                          addin::kCloseShift,
                          addin::kProcessCheck,
                          addin::kProcessCorrectionCheck,
                          addin::kPrintTextDocument,
                          addin::kCashInOutcome,
                          addin::kPrintXReport,
                          addin::kGetCurrentStatus,
                          addin::kReportCurrentStatusOfSettlements,
                          addin::kGetLineLength};
  for (long m : methods) {
    // The method's own count gets the call past the dispatch, so the 7 comes from the missing
    // library and not from a refused count.
    std::vector<tVariant> params(static_cast<size_t>(component->GetNParams(m)), emptyValue());
    params[0] = textValue(id);
    tVariant r;
    ASSERT_TRUE(call(m, params, r)) << m;
    EXPECT_EQ(r.vt, VTYPE_BOOL);
    EXPECT_FALSE(r.bVal) << m;
    EXPECT_EQ(lastError(), 7) << m;
  }
  // Methods that set no code leave the 7 in place.
  std::vector<tVariant> one(1, emptyValue());
  tVariant r;
  ASSERT_TRUE(call(addin::kGetDescription, one, r));
  EXPECT_TRUE(r.bVal);
  EXPECT_EQ(lastError(), 7);
  // A false result need not bring a code of its own: the 7 read afterwards is still the one from
  // the loop.
  ASSERT_TRUE(call(addin::kDoAdditionalAction, one, r));
  EXPECT_FALSE(r.bVal);
  EXPECT_EQ(lastError(), 7);
}

TEST_F(ComponentTest, UnconvertibleTextEndsTheCallInside) {
  // SetParameter sets no code: just false.
  WCHAR_T broken[] = {'S', 0xDC00, 0};
  std::vector<tVariant> params(2, emptyValue());
  params[0].vt = VTYPE_PWSTR;
  params[0].wstr.pwstrVal = broken;
  // Two units, the terminating zero left out: the 'S' and a low surrogate with no high one before
  // it.
  params[0].wstr.wstrLen = 2;
  tVariant r;
  ASSERT_TRUE(call(addin::kSetParameter, params, r));
  EXPECT_FALSE(r.bVal);
  EXPECT_EQ(lastError(), 0);
}
