/*
 * Puts a component and a second, raw connection on one emulated register and gives the tests short
 * ways to call the one and make documents through the other. SetUp binds the component once;
 * resetDevice then starts the register anew, reopens both connections and empties journal and log,
 * and tests may repeat it. Calls take the current id, so it must not be kept across a reset.
 */
#include "till_fixture.h"


// The library configuration must be written before the component is bound, since it names the
// emulator as the device library.
void Till::SetUp() {
  ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
  log = std::make_unique<LogCapture>();  // sets the process's log up before the component would
  writeEmulatorLibraryConfig();
  ASSERT_TRUE(bindToEmulator(*this));
  resetDevice();
}

// GoogleTest runs this even after a failed SetUp, when there may be no component yet.
void Till::TearDown() {
  if (component) component->Done();
}

void Till::resetDevice(const json& config) {
  resetEmulator({{"serial", kTillSerial}, {"time", kClock}}, config);
  id = open();
  ASSERT_FALSE(id.empty()) << "code " << code();
  ASSERT_TRUE(side.load());
  ASSERT_EQ(side.connect("127.0.0.2"), 0);
  // Cleared last, so that the set-up's own calls do not appear in what a test checks.
  emulator().clearJournal();
  log = std::make_unique<LogCapture>();
}

tVariant Till::text(const std::string& utf8) {
  // Each string has its own heap allocation, so growing the vector moves none of the earlier ones.
  texts.push_back(std::make_unique<platform::WideString>(wide(utf8)));
  return textValue(*texts.back());
}

tVariant Till::i4(int32_t v) {
  tVariant p{};
  p.vt = VTYPE_I4;
  p.lVal = v;
  return p;
}

// True only if the dispatch accepted the call and the method itself returned true. A refused
// dispatch also fails the test, while a method's false does not, so tests can expect it.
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
  // Assigned whether or not the call succeeded, so no earlier text survives.
  document = p[2].vt == VTYPE_PWSTR ? textOf(p[2]) : std::string();
  return ok;
}

void Till::makeDocument(int docKind, long long amount) {
  const json open = {{"doc_kind", docKind}, {"taxcode", 1}, {"user_name", "Другой кассир"}};
  ASSERT_EQ(side.library.callTask(side.handle, device::kFremuOpenDoc, open.dump()).code, 0) << open.dump();
  // Kinds 2 and 3 carry no items. The others get one item with quantity 10000, which is 1, so the
  // total equals the amount and the cash below pays it exactly: 999900 is one item at 99.99.
  if (docKind != 2 && docKind != 3) {
    const json item = {{"name", "Товар"}, {"price", amount}, {"quant", 10000},
                       {"tax_id", 3},     {"tax_value", 0},  {"dept_id", 1}};
    ASSERT_EQ(side.library.callTask(side.handle, device::kFremuAddItem, item.dump()).code, 0);
  }
  ASSERT_EQ(side.library.callTask(side.handle, device::kFremuCloseDoc, json{{"cash", amount}}.dump()).code, 0);
}

// The attributes must begin with a space, as they are joined straight to the tag name. Without
// children the Parameters element closes itself.
std::string outputDocument(const std::string& attributes, const std::string& children) {
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><OutputParameters><Parameters)" + attributes;
  return head + (children.empty() ? "/>" : ">" + children + "</Parameters>") + "</OutputParameters>";
}
