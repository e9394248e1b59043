#include "till_fixture.h"

#include <filesystem>

#include "config/test_files.h"
#include "platform/utf.h"
#include "support/program_data.h"

namespace {

constexpr const char* kSerial = "0012345678";

void installLibrary(const platform::WideString& root, const platform::WideString& library) {
  const platform::WideString folder =
      testfiles::join(testfiles::join(root, "Zelvar Engineering"), "library");
  std::filesystem::create_directories(testfiles::fsPath(folder));
  testfiles::writeFile(testfiles::join(folder, "config"),
                       "[library]\npath = " + platform::utf16ToUtf8(library) + "\n");
}

}  // namespace

void Till::SetUp() {
  ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
  log = std::make_unique<LogCapture>();  // sets the process's log up before the component would
  installLibrary(testProgramData(), emulator().path());
  component = std::make_unique<AddInZelvar>();
  component->setMemManager(&memory);
  int connection = 0;
  ASSERT_TRUE(component->Init(&connection));
  std::vector<tVariant> serial{text("Serial"), text(kSerial)};
  std::vector<tVariant> ip{text("Ipaddr"), text("127.0.0.1")};
  ASSERT_TRUE(call("SetParameter", serial));
  ASSERT_TRUE(call("SetParameter", ip));
  resetDevice();
}

void Till::TearDown() {
  if (component) component->Done();
}

void Till::resetDevice(const json& config) {
  json c = {{"serial", kSerial}, {"time", kClock}};
  c.update(config);
  emulator().reset(c);
  std::vector<tVariant> open{emptyValue()};
  ASSERT_TRUE(call("Open", open)) << "code " << code();
  id = textOf(open[0]);
  side.load(emulator().path());
  sideHandle = 0;
  ASSERT_EQ(side.open("127.0.0.2", kSerial, sideHandle), 0);
  ASSERT_EQ(side.fremuEnter(sideHandle), 0);
  emulator().clearJournal();
  log = std::make_unique<LogCapture>();
}

tVariant Till::text(const std::string& utf8) {
  texts.push_back(std::make_unique<platform::WideString>(wide(utf8)));
  return textValue(*texts.back());
}

tVariant Till::i4(int32_t v) {
  tVariant p{};
  p.vt = VTYPE_I4;
  p.lVal = v;
  return p;
}

bool Till::call(const char* method, std::vector<tVariant>& params) {
  const long number = component->FindMethod(wide(method).c_str());
  EXPECT_GE(number, 0) << method;
  tVariant result = emptyValue();
  const bool called = component->CallAsFunc(number, &result, params.data(), static_cast<long>(params.size()));
  EXPECT_TRUE(called) << method << " is refused by the dispatch";
  return called && result.vt == VTYPE_BOOL && result.bVal;
}

bool Till::callWithDocument(const char* method, const std::string& parameters, std::string& document) {
  std::vector<tVariant> p{text(id), text(parameters), emptyValue()};
  const bool ok = call(method, p);
  document = p[2].vt == VTYPE_PWSTR ? textOf(p[2]) : std::string();
  return ok;
}

void Till::makeDocument(int docKind, long long amount) {
  const json open = {{"doc_kind", docKind}, {"taxcode", 1}, {"user_name", "Другой кассир"}};
  ASSERT_EQ(side.fremuOpenDoc(sideHandle, open.dump()), 0) << open.dump();
  if (docKind != 2 && docKind != 3) {
    const json item = {{"name", "Товар"}, {"price", amount}, {"quant", 10000},
                       {"tax_id", 3},     {"tax_value", 0},  {"dept_id", 1}};
    ASSERT_EQ(side.fremuAddItem(sideHandle, item.dump()), 0);
  }
  ASSERT_EQ(side.fremuCloseDoc(sideHandle, json{{"cash", amount}}.dump()), 0);
}

std::vector<std::string> Till::requests(const std::string& exportName) const {
  std::vector<std::string> out;
  for (const json& entry : emulator().calls(exportName))
    out.push_back(entry["request"].is_string() ? entry["request"].get<std::string>() : "(none)");
  return out;
}

std::vector<std::string> Till::exportsCalled() const {
  std::vector<std::string> out;
  for (const json& entry : emulator().journal()) out.push_back(entry["export"].get<std::string>());
  return out;
}

std::string outputDocument(const std::string& attributes, const std::string& children) {
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><OutputParameters><Parameters)" + attributes;
  return head + (children.empty() ? "/>" : ">" + children + "</Parameters>") + "</OutputParameters>";
}
