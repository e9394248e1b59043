/*
 * Checks the XML documents the component hands back through an output parameter, and the names and
 * values SetParameter accepts, all before Init. document() runs a method with one parameter,
 * requires a true answer and returns the text written there. setParameter() returns the answer
 * itself, so that refusals can be tested too. The texts are chosen when a document is built, so a
 * test may change the locale on a component that already exists.
 */
#include <string>

#include "component_fixture.h"


class DescriptionTest : public ComponentTest {
 protected:
  std::string document(long method) {
    std::vector<tVariant> p(1, emptyValue());
    tVariant r;
    // EXPECT and not ASSERT: a fatal gtest check returns without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(call(method, p, r));
    EXPECT_EQ(r.vt, VTYPE_BOOL);
    EXPECT_TRUE(r.bVal);
    return textOf(p[0]);
  }
  bool setParameter(tVariant name, tVariant value) {
    std::vector<tVariant> p = {name, value};
    tVariant r;
    // The call has to succeed even for a refused name or value; the refusal shows only in the
    // boolean result.
    EXPECT_TRUE(call(addin::kSetParameter, p, r));
    return r.bVal;
  }
};

TEST_F(DescriptionTest, DescriptionBeforeInit) {
  const std::string d = document(1);
  const std::string start =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DriverDescription IntegrationComponent=\"true\" "
      "Name=\"ZelvarK20\" Description=\"Driver description\" EquipmentType=\"ККТ\" "
      "MainDriverInstalled=\"false\" DriverVersion=\"\" IntegrationComponentVersion=\"" ZELVAR_ADDIN_VERSION
      "\" DownloadURL=\"";
  // Only the part up to DownloadURL is compared letter by letter. The log attributes are just
  // looked for, since their values depend on the program data folder.
  EXPECT_EQ(d.substr(0, start.size()), start);
  EXPECT_NE(d.find("LogIsEnabled=\""), std::string::npos);
  EXPECT_NE(d.find("LogPath=\""), std::string::npos);
  EXPECT_EQ(d.substr(d.size() - 2), "/>");
}

TEST_F(DescriptionTest, RussianTextsFollowTheLocale) {
  component->SetLocale(u16("ru_RU").c_str());
  const std::string d = document(1);
  EXPECT_NE(d.find("Name=\"ЗельварК20\" Description=\"Описание драйвера\" EquipmentType=\"ККТ\""),
            std::string::npos);
  // Only the captions are translated. The Name attributes stay Serial and Ipaddr in both
  // languages, as these are the names SetParameter takes.
  EXPECT_EQ(document(3),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings><Page Caption=\"Параметры\">"
            "<Group Caption=\"Параметры подключения\"><Parameter Name=\"Serial\" Caption=\"Заводской номер\"/>"
            "<Parameter Name=\"Ipaddr\" Caption=\"IP адрес\"/></Group></Page></Settings>");
}

TEST_F(DescriptionTest, SettingsAndActions) {
  EXPECT_EQ(document(3),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings><Page Caption=\"Parameters\">"
            "<Group Caption=\"Connection parameters\"><Parameter Name=\"Serial\" Caption=\"Serial number\"/>"
            "<Parameter Name=\"Ipaddr\" Caption=\"IP address\"/></Group></Page></Settings>");
  EXPECT_EQ(document(8), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Actions/>");
  std::vector<tVariant> p(1, emptyValue());
  tVariant r;
  // The list of actions is empty, so running one is a valid call with a false answer.
  ASSERT_TRUE(call(addin::kDoAdditionalAction, p, r));
  EXPECT_FALSE(r.bVal);
}

TEST_F(DescriptionTest, DocumentsNeedHostMemory) {
  memory.refuse = true;
  for (long method : {1L, 3L, 8L}) {
    std::vector<tVariant> p(1, emptyValue());
    tVariant r;
    ASSERT_TRUE(call(method, p, r));
    // Without memory the call still goes through, but answers false and leaves the parameter
    // EMPTY, so the host never sees a half-made text.
    EXPECT_FALSE(r.bVal) << method;
    EXPECT_EQ(p[0].vt, VTYPE_EMPTY);
  }
}

TEST_F(DescriptionTest, SetParameterTakesOnlyItsTwoNames) {
  platform::WideString serial = u16("Serial"), ip = u16("Ipaddr"), lower = u16("serial"), none = u16("");
  platform::WideString v1 = u16("0001"), v2 = u16("0002");
  tVariant number = emptyValue();
  number.vt = VTYPE_I4;
  number.lVal = 17;
  char narrowName[] = "Ipaddr";
  tVariant narrow = emptyValue();
  narrow.vt = VTYPE_PSTR;
  narrow.str.pstrVal = narrowName;
  // The length counts the six bytes of the name without the closing zero.
  narrow.str.strLen = 6;

  EXPECT_TRUE(setParameter(textValue(serial), textValue(v1)));
  // A second value for the same name is accepted as well; a parameter can be set again.
  EXPECT_TRUE(setParameter(textValue(serial), textValue(v2)));
  EXPECT_FALSE(setParameter(textValue(lower), textValue(v1)));
  EXPECT_FALSE(setParameter(textValue(none), textValue(v1)));
  EXPECT_FALSE(setParameter(number, textValue(v1)));
  EXPECT_FALSE(setParameter(textValue(ip), number));  // a number is no text: refused
  EXPECT_TRUE(setParameter(textValue(ip), emptyValue()));  // EMPTY is the empty text
  EXPECT_TRUE(setParameter(narrow, textValue(v1)));
  // The refusals above answer false without setting an error code.
  EXPECT_EQ(lastError(), 0);
}
