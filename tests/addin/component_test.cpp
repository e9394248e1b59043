/*
 * Checks the answers the component gives before any Init: its counts and property slots, method
 * lookup by name and number, and the texts it hands to the host. The tests drive the fixture's
 * component and compare its numbering with the rows of host_methods::kMethods. The fixture's
 * memory manager knows its own blocks, so a test can tell whether a returned name came from it.
 * The language is shared between components, which is why the fixture's TearDown sets en_US again
 * after each test.
 */
#include <string>

#include "component_fixture.h"
#include "support/host_methods.h"

TEST_F(ComponentTest, FixedSlotAnswers) {
  EXPECT_EQ(component->GetInfo(), 2000);
  EXPECT_EQ(component->GetNProps(), 0);
  EXPECT_EQ(component->FindProp(u16("Serial").c_str()), -1);
  EXPECT_EQ(component->GetPropName(0, 0), nullptr);
  tVariant v = emptyValue();
  EXPECT_FALSE(component->GetPropVal(0, &v));
  EXPECT_FALSE(component->SetPropVal(0, &v));
  EXPECT_FALSE(component->IsPropReadable(0));
  EXPECT_FALSE(component->IsPropWritable(0));
  EXPECT_EQ(component->GetNMethods(), 24);
  EXPECT_FALSE(component->GetParamDefValue(addin::kProcessCheck, 0, &v));
  EXPECT_EQ(v.vt, VTYPE_EMPTY);
  // Each method has a return value, so the procedure form of the call is refused for every number.
  for (long n = 0; n < 24; ++n) EXPECT_FALSE(component->CallAsProc(n, &v, 1));
}

TEST_F(ComponentTest, EveryMethodIsFoundByBothNames) {
  // A fatal check, because the loop uses the same number for the component and for kMethods: the
  // table's row order has to be the method numbering.
  ASSERT_EQ(component->GetNMethods(), 24);
  for (long n = 0; n < 24; ++n) {
    const host_methods::Method& row = host_methods::kMethods[n];
    EXPECT_EQ(component->FindMethod(u16(row.english).c_str()), n) << row.english;
    EXPECT_EQ(component->FindMethod(u16(row.russian).c_str()), n) << row.russian;
    for (long alias : {0L, 1L}) {
      const WCHAR_T* name = component->GetMethodName(n, alias);
      ASSERT_NE(name, nullptr);
      EXPECT_TRUE(memory.owns(name));
      EXPECT_EQ(addin::toUtf8(name), alias == 0 ? row.english : row.russian);
    }
    EXPECT_TRUE(component->HasRetVal(n));
    EXPECT_EQ(component->GetNParams(n), row.params) << row.english;
  }
}

TEST_F(ComponentTest, UnknownNamesAndNumbers) {
  // Lookup is exact: other letter case or a space before or after the name finds nothing.
  for (const char* name : {"OPEN", "getdescription", "", " Open", "Подключить "})
    EXPECT_EQ(component->FindMethod(u16(name).c_str()), -1) << name;
  // A high surrogate without its partner has no UTF-8 form; the lookup answers -1 and lets no
  // exception out to the host.
  const WCHAR_T broken[] = {'O', 0xD800, 0};
  EXPECT_EQ(component->FindMethod(broken), -1);
  // Aliases are 0 and 1, and numbers run from 0 to 23, so 2, 24 and -1 are the nearest values
  // outside.
  EXPECT_EQ(component->GetMethodName(addin::kProcessCheck, 2), nullptr);
  EXPECT_EQ(component->GetMethodName(24, 0), nullptr);
  EXPECT_EQ(component->GetMethodName(-1, 0), nullptr);
  EXPECT_EQ(component->GetNParams(-1), 0);
  EXPECT_EQ(component->GetNParams(24), 0);
  EXPECT_FALSE(component->HasRetVal(24));
}

TEST_F(ComponentTest, HostTextsNeedTheMemoryManager) {
  AddInZelvar bare;
  WCHAR_T* name = nullptr;
  EXPECT_FALSE(bare.RegisterExtensionAs(&name));
  EXPECT_EQ(bare.GetMethodName(addin::kOpen, 0), nullptr);
  EXPECT_FALSE(bare.setMemManager(nullptr));

  ASSERT_TRUE(component->RegisterExtensionAs(&name));
  EXPECT_EQ(addin::toUtf8(name), "Zelvar");
  EXPECT_TRUE(memory.owns(name));

  // Without memory for the name the answer is false, and the host's pointer
  // is left as it was: a true answer would make the host read it as the name.
  WCHAR_T stale[] = {'x', 0};
  memory.refuse = true;
  WCHAR_T* refused = stale;
  EXPECT_FALSE(component->RegisterExtensionAs(&refused));
  EXPECT_EQ(refused, stale);
  EXPECT_EQ(component->GetMethodName(addin::kOpen, 0), nullptr);
  memory.refuse = false;
  EXPECT_FALSE(component->RegisterExtensionAs(nullptr));
}

TEST_F(ComponentTest, LocaleSelectsTheLanguageForEveryComponent) {
  AddInZelvar other;
  TestMemory otherMemory;
  other.setMemManager(&otherMemory);
  struct Case { const char* locale; const char* message; };
  // The order alternates the languages, so a SetLocale that did nothing would show. "RU" gives
  // English: the match minds letter case.
  const Case cases[] = {{"ru_RU", "Нет ошибки"}, {"RU", "No error"}, {"en_US", "No error"},
                        {"", "No error"}, {"ru", "Нет ошибки"}};
  for (const Case& c : cases) {
    // Set on one component and read through the other, whose own SetLocale is not called here.
    other.SetLocale(u16(c.locale).c_str());
    std::string message;
    EXPECT_EQ(lastError(&message), 0);
    EXPECT_EQ(message, c.message) << c.locale;
  }
}
