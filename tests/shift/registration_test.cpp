// The registration data, registering, re-registering and closing the archive.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/strict_xml.h"
#include "till_fixture.h"

namespace {

// Reads a register's registration data through GetDataKKT and registers, re-registers or closes
// its archive through OperationFN, against an emulated device. Each test sets the register up with
// resetDevice, injects altered answers where it needs them, calls the component, then compares the
// result with an expected text or list. GetDataKKT's documents are compared as complete strings,
// so attribute order and escaping count as much as values. Expected documents start from one base
// table that small helpers edit, and OperationFN is judged by the request text the emulator
// recorded, the error code and the log. The last test joins both halves: what one method
// registers, the other must read back.
class Registration : public Till {
 protected:
  // The second argument is the host's out-parameter. When the call leaves no string in it,
  // `document` becomes empty, so text from an earlier call cannot pass for a result.
  bool getDataKKT(std::string& document) {
    std::vector<tVariant> p{text(id), emptyValue()};
    const bool ok = call("GetDataKKT", p);
    document = p[1].vt == VTYPE_PWSTR ? textOf(p[1]) : std::string();
    return ok;
  }
  // The type is taken as a raw variant rather than an int, so that tests can also pass a 16-bit
  // integer, a real or a text. There is no out-argument: the outcome is the return value and
  // code().
  bool operationFN(const tVariant& type, const std::string& table) {
    std::vector<tVariant> p{text(id), type, text(table)};
    return call("OperationFN", p);
  }
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The registration table as GetDataKKT prints it, attributes in its order.
std::string registrationTable(const Attributes& attributes) {
  std::string out = R"(<?xml version="1.0" encoding="UTF-8"?><Parameters)";
  // Values go in exactly as given, without escaping, so callers must write them as the document
  // shows them, for example `&quot;` for a quotation mark.
  for (const auto& a : attributes) out += " " + a.first + "=\"" + a.second + "\"";
  return out + "/>";
}

// A register configured with these registration data.
const json kRegistered = {
    {"version", "3.2.1"},          {"agents", 0x21},        {"fd_number", "9287440300012345"},
    {"regnum", "0001234567012345"}, {"fd_mode", 0x03},       {"fd_ext_mode", 0x0A},
    {"taxcode", 5},                {"company_name", "ООО \"Ромашка\" & Ко"},
    {"company_inn", "7712345678"}, {"sale_address", "г. Тверь, ул. Лесная, 5"},
    {"sale_location", "Зал 2"},    {"ofd_name", "ОФД-Тест"}, {"ofd_inn", "7704211201"},
    {"fns_site", "www.nalog.gov.ru"}, {"sender_email", "till@example.com"},
    {"automat_number", "A-17"},    {"kkt_ffd_version", 3},  {"ffd_version", 2},
    {"first_document_number", 12}};

// The table that kRegistered must produce. Bit masks become lists of bit numbers: agents 0x21 has
// bits 0 and 5 set and prints "0,5", taxcode 5 has bits 0 and 2 and prints "0,2". fd_mode 0x03
// gives IsEncrypted (bit 0) and IsOffline (bit 1); fd_ext_mode 0x0A gives IsExcisable (bit 1) and
// IsLottery (bit 3). The serial number and the date are not in kRegistered; they come from the
// emulated register's own settings.
Attributes registeredTable() {
  return {{"KKTSerialNumber", "0012345678"},
          {"FirmwareVersion", "3.2.1"},
          {"AgentTypes", "0,5"},
          {"FNSerialNumber", "9287440300012345"},
          {"KKTNumber", "0001234567012345"},
          {"IsOffline", "true"},
          {"IsEncrypted", "true"},
          {"IsService", "false"},
          {"IsExcisable", "true"},
          {"IsGambling", "false"},
          {"IsLottery", "true"},
          {"BSOSing", "false"},
          {"IsOnlineOnly", "false"},
          {"IsAutomaticPrinter", "false"},
          {"IsAutomatic", "false"},
          {"TaxationSystems", "0,2"},
          {"Fiscal", "true"},
          {"CompanyName", "ООО &quot;Ромашка&quot; &amp; Ко"},
          {"INN", "7712345678"},
          {"SaleAddress", "г. Тверь, ул. Лесная, 5"},
          {"SaleLocation", "Зал 2"},
          {"OFDCompany", "ОФД-Тест"},
          {"OFDCompanyINN", "7704211201"},
          {"FNSURL", "www.nalog.gov.ru"},
          {"SenderEmail", "till@example.com"},
          {"AutomaticNumber", "A-17"},
          {"DocumentNumber", "12"},
          {"DateTime", localTimeText(kClock)},
          {"FFDVersionKKT", "1.1"},
          {"FFDVersionFN", "1.1"}};
}

// Replaces values in place and keeps the row order, which the string comparison depends on. A name
// that has no row is passed over, not appended.
Attributes with(Attributes a, const Attributes& changes) {
  for (const auto& c : changes)
    for (auto& row : a)
      if (row.first == c.first) row.second = c.second;
  return a;
}

Attributes without(Attributes a, const std::vector<std::string>& names) {
  for (const auto& n : names)
    for (auto it = a.begin(); it != a.end(); ++it)
      if (it->first == n) {
        a.erase(it);
        // erase() invalidates `it`, so the inner loop has to stop here instead of advancing it. At
        // most one row goes for each name.
        break;
      }
  return a;
}

TEST_F(Registration, GetDataKKTReadsThreeAnswers) {
  resetDevice(kRegistered);
  std::string document;
  ASSERT_TRUE(getDataKKT(document)) << "code " << code();
  // Compares names, order and number of calls together, so an extra, repeated or reordered read
  // fails the test.
  EXPECT_EQ(exportsCalled(),
            (std::vector<std::string>{"zelvar3_get_info", "zelvar3_get_state", "zelvar3_get_fdstate"}));
  EXPECT_EQ(document, registrationTable(registeredTable()));
}

// An empty mask keeps its attribute with an empty value, while an FFD code outside the known ones
// removes the attribute. The two FFD codes have separate scales: 2 means 1.0.5 for kkt_ffd_version
// but 1.1 for ffd_version. The ten flags fill the low six bits of fd_mode and the low four of
// fd_ext_mode, so 0xC0 and 0xF0 set none of them.
TEST_F(Registration, GetDataKKTValueForms) {
  const struct {
    const char* what;
    json config;
    // Lists only the rows that must differ from the base table. With every mode bit set,
    // IsEncrypted, IsExcisable and IsLottery are already "true" there and need no entry.
    Attributes changes;
    std::vector<std::string> absent;
  } cases[] = {
      {"no taxation systems or agent types", {{"taxcode", 0}, {"agents", 0}},
       {{"TaxationSystems", ""}, {"AgentTypes", ""}}, {}},
      {"every mode bit", {{"fd_mode", 0xFF}, {"fd_ext_mode", 0xFF}},
       {{"IsOffline", "true"}, {"IsService", "true"}, {"IsGambling", "true"}, {"BSOSing", "true"},
        {"IsOnlineOnly", "true"}, {"IsAutomaticPrinter", "true"}, {"IsAutomatic", "true"}},
       {}},
      {"bits without a flag", {{"fd_mode", 0xC0}, {"fd_ext_mode", 0xF0}},
       {{"IsOffline", "false"}, {"IsEncrypted", "false"}, {"IsExcisable", "false"}, {"IsLottery", "false"}},
       {}},
      {"FFD codes 1 and 1", {{"kkt_ffd_version", 1}, {"ffd_version", 1}},
       {{"FFDVersionKKT", "1.0"}, {"FFDVersionFN", "1.0"}}, {}},
      {"FFD codes 2 and 2", {{"kkt_ffd_version", 2}, {"ffd_version", 2}},
       {{"FFDVersionKKT", "1.0.5"}, {"FFDVersionFN", "1.1"}}, {}},
      {"FFD codes 2 and 3", {{"kkt_ffd_version", 2}, {"ffd_version", 3}}, {{"FFDVersionKKT", "1.0.5"}}, {}},
      {"FFD codes 0 and 0", {{"kkt_ffd_version", 0}, {"ffd_version", 0}}, {}, {"FFDVersionKKT", "FFDVersionFN"}},
      {"FFD codes 4 and 9", {{"kkt_ffd_version", 4}, {"ffd_version", 9}}, {}, {"FFDVersionKKT", "FFDVersionFN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json config = kRegistered;
    // update() overwrites the keys the case names and leaves the other registration data in place,
    // so a side effect on an unrelated attribute would show in the comparison.
    config.update(c.config);
    resetDevice(config);
    std::string document;
    ASSERT_TRUE(getDataKKT(document));
    EXPECT_EQ(document, registrationTable(without(with(registeredTable(), c.changes), c.absent)));
  }
}

// Document numbers are unsigned 32-bit, and a register that counts unsigned
// 32-bit seconds keeps its dates after 2038-01-19.
TEST_F(Registration, GetDataKKTNumbersAndDatesAtFullWidth) {
  resetDevice(kRegistered);
  // 2147483648 is 2^31, one more than a signed 32-bit integer holds, and would turn negative if
  // read as one. The date is 2^31 + 100 seconds. The patch alters these two fields only; the rest
  // of the answer still has to match the base table.
  emulator().inject({{"export", "zelvar3_get_fdstate"}, {"call", 1},
                     {"patch", {{"data", {{"fd_reg_document", 2147483648u}, {"fd_reg_date", 2147483748}}}}}});
  std::string document;
  ASSERT_TRUE(getDataKKT(document)) << "code " << code();
  EXPECT_EQ(document, registrationTable(with(registeredTable(), {{"DocumentNumber", "2147483648"},
                                                                 {"DateTime", localTimeText64(2147483748)}})));
  // 2038-01-19T03:15:48 UTC: past the signed 32-bit end, in any time zone.
  EXPECT_NE(document.find(R"(DateTime="2038-01-1)"), std::string::npos) << document;
}

// Device texts with characters XML 1.0 cannot carry: the document stays
// well-formed (they become U+FFFD), and tab, LF and CR come back unchanged.
TEST_F(Registration, GetDataKKTDocumentIsWellFormedXml) {
  resetDevice(kRegistered);
  // The literal is split after \x01 because a hex escape would otherwise take the following B as
  // another digit. The NUL is added as a single character, since building a string from a literal
  // stops at the first NUL. EF BF BE and EF BF BF are U+FFFE and U+FFFF in UTF-8.
  const std::string name = std::string("A\x01" "B\tC\nD\rE") + '\0' + "F\xEF\xBF\xBEG\xEF\xBF\xBFH\x1F" "I\x7F";
  emulator().inject({{"export", "zelvar3_get_state"}, {"call", 1},
                     {"patch", {{"data", {{"company_name", name}, {"sale_location", "\x0B\x0C"}}}}}});
  std::string document;
  ASSERT_TRUE(getDataKKT(document)) << "code " << code();
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // Five characters are replaced: \x01, NUL, U+FFFE, U+FFFF and \x1F. \x7F stays, as XML 1.0
  // allows it. Tab, LF and CR must be written as character references, because a parser turns the
  // raw characters into spaces inside an attribute value.
  EXPECT_EQ(document, registrationTable(with(registeredTable(),
                                             {{"CompanyName", "A" + r + "B&#9;C&#10;D&#13;E" + r + "F" + r + "G" + r +
                                                                  "H" + r + "I\x7F"},
                                              {"SaleLocation", r + r}})));
  // The string comparison fixes the spelling; this parse shows what a reader of the document gets,
  // with the references turned back into tab, LF and CR.
  const std::map<std::string, std::string> parsed = strictlyParsedAttributes(document);
  EXPECT_EQ(parsed.at("CompanyName"), "A" + r + "B\tC\nD\rE" + r + "F" + r + "G" + r + "H" + r + "I\x7F");
  EXPECT_EQ(parsed.at("SaleLocation"), r + r);
  EXPECT_EQ(parsed.at("KKTSerialNumber"), "0012345678");
}

TEST_F(Registration, FiscalIsBit8OfTheContext) {
  // 0x00FF sets every bit below bit 8 and must still give "false", which rules out a test for
  // non-zero. 0x0700 has other bits beside bit 8 and must give "true", which rules out a test for
  // equality with 0x0100.
  for (const auto& c : {std::make_pair(0x0100, "true"), std::make_pair(0x00FF, "false"),
                        std::make_pair(0x0700, "true"), std::make_pair(0, "false")}) {
    SCOPED_TRACE(c.first);
    resetDevice(kRegistered);
    emulator().inject({{"export", "zelvar3_get_state"}, {"call", 1},
                       {"patch", {{"data", {{"dev_context", c.first}}}}}});
    std::string document;
    ASSERT_TRUE(getDataKKT(document));
    EXPECT_EQ(document, registrationTable(with(registeredTable(), {{"Fiscal", c.second}})));
  }
}

// A full table as a host writes it for a registration.
const char kFullTable[] =
    R"(<Table KKTNumber="0009876543012345" FNSerialNumber="9287440300077777" CompanyName="ИП Сидоров")"
    R"( INN="500100732259" SaleAddress="г. Тула" SaleLocation="Киоск" TaxationSystems="0,3")"
    R"( AgentTypes="1" OFDCompany="ОФД" OFDCompanyINN="7704211201" FNSURL="www.nalog.gov.ru")"
    R"( SenderEmail="s@example.com" AutomaticNumber="7" CashierName="Сидоров" CashierINN="500100732259")"
    R"( IsOffline="true" IsEncrypted="1" IsService="0" IsExcisable="true" IsGambling="yes")"
    R"( IsLottery="false" BSOSing="false" IsOnlineOnly="false" IsAutomaticPrinter="true" IsAutomatic="true")"
    R"( KKTSerialNumber="ignored" Fiscal="true" DocumentNumber="5" RegistrationLabelCodes="1"/>)";

// Lists become masks: "0,3" is 1 + 8 = 9, agent type "1" is 2, and blanks or an empty last item
// are ignored. Flags accept "true" and "1", while "yes" counts as false. Missing texts are left
// out of the request, but agents, fd_mode and fd_ext_mode are sent as 0. Only type 2 sends
// reg_reason, as 0 when the table gives none. Closing the archive without a cashier sends the text
// null, not an empty object.
TEST_F(Registration, OperationFNRequests) {
  const struct {
    const char* what;
    bool fiscal;  // the register before the operation
    int type;
    const char* table;
    const char* exportName;
    // Compared as text, so the keys stand in the alphabetical order in which the request is
    // written.
    const char* request;
  } cases[] = {
      {"registration of a full table", false, 1, kFullTable, "zelvar3_fremu_registration",
       R"({"agents":2,"automat_number":"7","company_inn":"500100732259","company_name":"ИП Сидоров",)"
       R"("fd_ext_mode":3,"fd_mode":7,"fd_number":"9287440300077777","fns_site":"www.nalog.gov.ru",)"
       R"("ofd_inn":"7704211201","ofd_name":"ОФД","regnum":"0009876543012345","sale_address":"г. Тула",)"
       R"("sale_location":"Киоск","sender_email":"s@example.com","taxcode":9,"user_inn":"500100732259",)"
       R"("user_name":"Сидоров"})"},
      {"bit lists and no reason", false, 1,
       R"(<T KKTNumber="1" INN="7700000001" TaxationSystems="0,2" AgentTypes=""/>)", "zelvar3_fremu_registration",
       R"({"agents":0,"company_inn":"7700000001","fd_ext_mode":0,"fd_mode":0,"regnum":"1","taxcode":5})"},
      {"encrypted and online only", false, 1,
       R"(<T KKTNumber="1" INN="7700000001" TaxationSystems="0" IsEncrypted="true" IsOnlineOnly="true"/>)",
       "zelvar3_fremu_registration",
       R"({"agents":0,"company_inn":"7700000001","fd_ext_mode":0,"fd_mode":33,"regnum":"1","taxcode":1})"},
      {"an empty company name is not sent", false, 1,
       R"(<T KKTNumber="1" INN="7700000001" TaxationSystems=" 0 ," CompanyName=""/>)", "zelvar3_fremu_registration",
       R"({"agents":0,"company_inn":"7700000001","fd_ext_mode":0,"fd_mode":0,"regnum":"1","taxcode":1})"},
      {"change without a reason", true, 2, R"(<T TaxationSystems="0"/>)", "zelvar3_fremu_registration",
       R"({"agents":0,"fd_ext_mode":0,"fd_mode":0,"reg_reason":0,"taxcode":1})"},
      {"change with a reason", true, 2, R"(<T TaxationSystems="0" RegistrationReasonCode=" 4 "/>)",
       "zelvar3_fremu_registration", R"({"agents":0,"fd_ext_mode":0,"fd_mode":0,"reg_reason":4,"taxcode":1})"},
      {"archive without a cashier", true, 3, "<T/>", "zelvar3_fremu_close_archive", "null"},
      {"archive with a cashier; lists are not read", true, 3,
       R"(<T CashierName="Сидоров" CashierINN="7701" TaxationSystems="x" CompanyName="ignored"/>)",
       "zelvar3_fremu_close_archive", R"({"user_inn":"7701","user_name":"Сидоров"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetDevice({{"fiscal", c.fiscal}});
    EXPECT_TRUE(operationFN(i4(c.type), c.table)) << "code " << code();
    EXPECT_EQ(code(), 0);
    // A list of exactly one request: sending the operation twice would fail here.
    EXPECT_EQ(requests(c.exportName), std::vector<std::string>{c.request});
    // The type and the table are logged for each operation; closing the archive adds its request
    // as a third line.
    EXPECT_EQ(log->messages("AddInZelvar::operationFDrive").size(), c.type == 3 ? 3u : 2u);
  }
}

// Each case must end with code 9 and an empty journal, so the whole table is checked before the
// first device call. The reason code 4294967300 is 2^32 + 4 and would pass as 4 if it were cut to
// 32 bits.
TEST_F(Registration, OperationFNRefusesBadInputBeforeTheDevice) {
  tVariant i2{};
  i2.vt = VTYPE_I2;
  i2.shortVal = 1;
  tVariant r8{};
  r8.vt = VTYPE_R8;
  r8.dblVal = 1.5;
  const struct {
    const char* what;
    tVariant type;
    // A std::string with an explicit length, because the NUL case needs all 29 bytes: 24 for the
    // first element, one NUL and four for the second element behind it.
    std::string table;
    // Two lines when the type is an integer, even one out of range: type and table are logged
    // before the refusal. None when the variant is a real or a text, which is refused before
    // anything is logged.
    size_t logLines;
  } cases[] = {
      {"type 0", i4(0), "<T/>", 2},
      {"type 4", i4(4), "<T/>", 2},
      {"type as a fraction", r8, "<T/>", 0},
      {"type as a text", text("1"), "<T/>", 0},
      {"a table that does not parse", i4(1), "<T KKTNumber=", 2},
      {"a table without a root", i4(3), "<!-- nothing -->", 2},
      {"an empty table", i2, "", 2},
      {"a taxation system past 7", i2, R"(<T TaxationSystems="0,8"/>)", 2},
      {"a taxation system that is no number", i4(1), R"(<T TaxationSystems="УСН"/>)", 2},
      {"an agent type with a sign", i4(2), R"(<T AgentTypes="+1"/>)", 2},
      {"agent types split by blanks", i4(1), R"(<T AgentTypes="1 2"/>)", 2},
      {"two roots", i4(1), R"(<a KKTNumber="1" TaxationSystems="0"/><b/>)", 2},
      {"two roots, closing the archive", i4(3), "<a/><b/>", 2},
      {"a NUL inside", i4(1), std::string("<T TaxationSystems=\"0\"/>\0<b/>", 29), 2},
      {"a reason code with text after it", i4(2), R"(<T TaxationSystems="0" RegistrationReasonCode="4 [address]"/>)", 2},
      {"a reason code with a decimal comma", i4(2), R"(<T TaxationSystems="0" RegistrationReasonCode="4,0"/>)", 2},
      {"a reason code beyond 32 bits", i4(2), R"(<T TaxationSystems="0" RegistrationReasonCode="4294967300"/>)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetDevice({{"fiscal", false}});
    EXPECT_FALSE(operationFN(c.type, c.table));
    EXPECT_EQ(code(), 9);
    EXPECT_TRUE(emulator().journal().empty()) << emulator().journal().dump();
    EXPECT_EQ(log->messages("AddInZelvar::operationFDrive").size(), c.logLines);
  }
}

TEST_F(Registration, OperationFNLogsTypeAndTable) {
  resetDevice({{"fiscal", true}});
  ASSERT_TRUE(operationFN(i4(3), R"(<T CashierName="Ли"/>)"));
  // The order matters: the type, the table exactly as the host passed it, then the request built
  // from it.
  EXPECT_EQ(log->messages("AddInZelvar::operationFDrive"),
            (std::vector<std::string>{"3", R"(<T CashierName="Ли"/>)", R"({"user_name":"Ли"})"}));
}

TEST_F(Registration, ARegistrationShowsInGetDataKKT) {
  resetDevice({{"fiscal", false}, {"first_document_number", 40}});
  ASSERT_TRUE(operationFN(i4(1), kFullTable)) << "code " << code();
  std::string document;
  ASSERT_TRUE(getDataKKT(document));
  // Masks make the round trip: "0,3" is sent as 9 and read back as "0,3". The host's
  // KKTSerialNumber and DocumentNumber="5" have no effect; the register's own serial number and
  // its first document number, 40, appear instead. Fiscal turns "true" through the registration
  // itself, as the register began without it.
  EXPECT_EQ(document, registrationTable({{"KKTSerialNumber", "0012345678"},
                                         {"FirmwareVersion", "3.1.12"},
                                         {"AgentTypes", "1"},
                                         {"FNSerialNumber", "9287440300077777"},
                                         {"KKTNumber", "0009876543012345"},
                                         {"IsOffline", "true"},
                                         {"IsEncrypted", "true"},
                                         {"IsService", "false"},
                                         {"IsExcisable", "true"},
                                         {"IsGambling", "false"},
                                         {"IsLottery", "false"},
                                         {"BSOSing", "false"},
                                         {"IsOnlineOnly", "false"},
                                         {"IsAutomaticPrinter", "true"},
                                         {"IsAutomatic", "true"},
                                         {"TaxationSystems", "0,3"},
                                         {"Fiscal", "true"},
                                         {"CompanyName", "ИП Сидоров"},
                                         {"INN", "500100732259"},
                                         {"SaleAddress", "г. Тула"},
                                         {"SaleLocation", "Киоск"},
                                         {"OFDCompany", "ОФД"},
                                         {"OFDCompanyINN", "7704211201"},
                                         {"FNSURL", "www.nalog.gov.ru"},
                                         {"SenderEmail", "s@example.com"},
                                         {"AutomaticNumber", "7"},
                                         {"DocumentNumber", "40"},
                                         {"DateTime", localTimeText(kClock)},
                                         {"FFDVersionKKT", "1.0.5"},
                                         {"FFDVersionFN", "1.1"}}));
}

}  // namespace
