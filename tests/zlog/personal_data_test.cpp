// Buyers' personal data as the log keeps it: the e-mail's first letter and
// domain, the last four digits of phone and INN, the name's initials.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/addin_config.h"
#include "support/test_files.h"
#include "zlog/personal_data.h"

using namespace testfiles;

namespace {

TEST(PersonalData, MaskedForms) {
  // The masking function is part of the row, so one loop can run all four maskers.
  struct Case {
    std::string (*mask)(const std::string&);
    const char* value;
    const char* masked;
  };
  // The first letter is a whole UTF-8 character: "иван" keeps "и", which is two bytes. Without an
  // @ no domain is kept, and a value with fewer than four digits, such as "12", shows none of
  // them. Initials skip quotes and repeated spaces. maskedContact chooses by the value: an address
  // is masked as an e-mail, a phone as digits.
  const Case cases[] = {
      {zlog::maskedEmail, "buyer@example.com", "b***@example.com"},
      {zlog::maskedEmail, "иван@пример.рф", "и***@пример.рф"},
      {zlog::maskedEmail, "no-at-sign", "n***"},
      {zlog::maskedEmail, "", ""},
      {zlog::maskedDigits, "+7 (912) 345-67-89", "***6789"},
      {zlog::maskedDigits, "500100732259", "***2259"},
      {zlog::maskedDigits, "12", "***"},
      {zlog::maskedName, "Иванов Иван Иванович", "И. И. И."},
      {zlog::maskedName, "  ООО  \"Ромашка\" ", "О. Р."},
      {zlog::maskedName, "Smith", "S."},
      {zlog::maskedContact, "buyer@example.com", "b***@example.com"},
      {zlog::maskedContact, "+79123456789", "***6789"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mask(c.value), c.masked) << c.value;
    // Masking has to be idempotent, since a text may pass through it more than once: "***6789"
    // still ends in the same four digits, and "S." still starts with S.
    EXPECT_EQ(c.mask(c.mask(c.value)), c.masked) << "masked twice: " << c.value;
  }
}

TEST(PersonalData, MaskedInPackagesRequestsAndAnswers) {
  struct Case {
    const char* text;
    const char* masked;
  };
  const Case cases[] = {
      {R"(<Parameters CashierName="Иванова А. П." CustomerEmail="buyer@example.com" CustomerPhone="+79123456789" CustomerInfo="Петров Пётр" CustomerINN="500100732259"/>)",
       R"(<Parameters CashierName="Иванова А. П." CustomerEmail="b***@example.com" CustomerPhone="***6789" CustomerInfo="П. П." CustomerINN="***2259"/>)"},
      {"<Parameters CustomerEmail = 'buyer@example.com'\n CustomerINN='7701234567'/>",
       "<Parameters CustomerEmail = 'b***@example.com'\n CustomerINN='***4567'/>"},
      {R"({"client_contact":"+79123456789","client_inn":"500100732259","client_name":"Петров \"Пётр\"","doc_kind":0,"user_name":"Иванова"})",
       R"({"client_contact":"***6789","client_inn":"***2259","client_name":"П. П.","doc_kind":0,"user_name":"Иванова"})"},
      {R"({"client_contact":"buyer@example.com"})", R"({"client_contact":"b***@example.com"})"},
      {"client_name = Петров Пётр", "client_name = П. П."},
      // Every spelling a package or an answer may use: names in any case,
      // blanks (real or as a record escapes them) around '=' and ':', JSON
      // escapes inside the value, numbers for strings.
      {"<P CustomerEmail=\n\"leak@mail.ru\"/>", "<P CustomerEmail=\n\"l***@mail.ru\"/>"},
      {"<P CustomerPhone = \r\n\"+79161234567\"/>", "<P CustomerPhone = \r\n\"***4567\"/>"},
      {"<P CustomerINN\t=\t'7701234567'/>", "<P CustomerINN\t=\t'***4567'/>"},
      {R"(<P CustomerEmail=\n"leak@mail.ru" CustomerPhone =\x09"+79161234567"/>)",
       R"(<P CustomerEmail=\n"l***@mail.ru" CustomerPhone =\x09"***4567"/>)"},
      {R"(<P customeremail="leak@mail.ru" CUSTOMERPHONE="+79161234567" customerInfo="Сидоров Сидор"/>)",
       R"(<P customeremail="l***@mail.ru" CUSTOMERPHONE="***4567" customerInfo="С. С."/>)"},
      {R"({"client_name":"И. \"Leak\" Петров","doc_kind":0})", R"({"client_name":"И. L. П.","doc_kind":0})"},
      {"{\"CLIENT_CONTACT\" :\n \"leak@mail.ru\", \"Client_Inn\": 500100732259}",
       "{\"CLIENT_CONTACT\" :\n \"l***@mail.ru\", \"Client_Inn\": ***2259}"},
      {"CLIENT_NAME  =  Петров Пётр", "CLIENT_NAME  =  П. П."},
      // Names of other things, and a text without any, stay as they are.
      {"OldCustomerEmail=\"x@y\" client_names", "OldCustomerEmail=\"x@y\" client_names"},
      {"call ProcessCheck as func", "call ProcessCheck as func"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zlog::maskPersonalData(c.text), c.masked) << c.text;
    EXPECT_EQ(zlog::maskPersonalData(c.masked), c.masked) << "masked twice: " << c.text;
  }
}

TEST(PersonalData, SwitchInTheConfiguration) {
  const WideString root = freshProgramData();
  const WideString component = join(join(root, "Zelvar Engineering"), "AddInZelvar");
  std::filesystem::create_directories(fsPath(component));
  struct Case {
    const char* line;
    bool masked;
  };
  const Case cases[] = {
      {"", true},
      {"mask_personal_data = false\n", false},
      {"MASK_PERSONAL_DATA = off\n", false},
      {"mask_personal_data = 0\n", false},
      {"mask_personal_data = no\n", false},
      {"mask_personal_data = true\n", true},
      {"mask_personal_data = on\n", true},
      {"mask_personal_data =\n", true},
      {"mask_personal_data = please\n", true},
      // Only the four words turn it off, in any case, blanks trimmed.
      {"mask_personal_data =  OFF \n", false},
      {"mask_personal_data = No\n", false},
      {"mask_personal_data = FALSE\n", false},
      {"mask_personal_data = full\n", true},
      {"mask_personal_data = force\n", true},
      {"mask_personal_data = never\n", true},
      {"mask_personal_data = offset\n", true},
      {"mask_personal_data = nope\n", true},
      {"mask_personal_data = 00\n", true},
      {"mask_personal_data = f\n", true},
  };
  for (const Case& c : cases) {
    writeFile(join(component, "config"), std::string("[logs]\npath = x.log\nenabled = true\n") + c.line);
    EXPECT_EQ(config::AddInConfig().maskPersonalData(), c.masked) << c.line;
  }
  platform::setProgramDataFolderOverride(WideString());
}

}  // namespace
