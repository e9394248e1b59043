#include "register_fixture.h"

#include <cstring>
#include <filesystem>
#include <map>

#include "codes/result_codes.h"

void RegisterFixture::SetUp() {
  ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
  const platform::WideString root = testProgramData();
  writeEmulatorLibraryConfig(root);
  statePath = platform::utf16ToUtf8(testfiles::join(root, "register-state.json"));
  ASSERT_TRUE(direct.load());
}

void RegisterFixture::TearDown() { component.reset(); }

void RegisterFixture::freshRegister(bool fiscal, bool shiftOpen, bool open, const nlohmann::json& over) {
  component.reset();
  std::filesystem::remove(std::filesystem::u8path(statePath));
  resetEmulator({{"serial", kTillSerial}, {"time", 1766397600}, {"fiscal", fiscal}, {"state_file", statePath}},
                over);
  if (shiftOpen) {
    ASSERT_EQ(codes::kOk, direct.connect("127.0.0.30"));
    ASSERT_EQ(codes::kOk, direct.library.fremuOpenShift(direct.handle, R"({"user_name":"Смена"})").code);
    direct.close();
  }
  ASSERT_TRUE(bindToEmulator(*this));
  id.clear();
  if (open) {
    id = HostedComponent::open(staleEmpty());
    ASSERT_FALSE(id.empty());
  }
  emulator().clearJournal();
}

tVariant RegisterFixture::staleEmpty() {
  tVariant v;
  std::memset(&v, 0xA5, sizeof v);
  v.vt = VTYPE_EMPTY;
  return v;
}

bool RegisterFixture::call(addin::MethodId method, const std::vector<Arg>& args,
                           std::vector<tVariant>* outs) {
  std::vector<platform::WideString> storage;
  storage.reserve(args.size());
  std::vector<tVariant> params;
  for (const Arg& a : args) {
    switch (a.kind) {
      case Arg::DeviceId:
        storage.push_back(wide(id));
        params.push_back(textValue(storage.back()));
        break;
      case Arg::Text:
        storage.push_back(wide(a.text));
        params.push_back(textValue(storage.back()));
        break;
      case Arg::Whole: {
        tVariant v = emptyValue();
        v.vt = VTYPE_I4;
        v.lVal = static_cast<int32_t>(a.amount);
        params.push_back(v);
        break;
      }
      case Arg::Amount: {
        tVariant v = emptyValue();
        v.vt = VTYPE_R8;
        v.dblVal = a.amount;
        params.push_back(v);
        break;
      }
      case Arg::Out:
        params.push_back(staleEmpty());
        break;
    }
  }
  tVariant result = emptyValue();
  const bool called = component->CallAsFunc(method, &result, params.data(),
                                            static_cast<long>(params.size()));
  if (outs) {
    outs->clear();
    for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i].kind == Arg::Out) outs->push_back(params[i]);
  }
  return called && result.vt == VTYPE_BOOL && result.bVal;
}

nlohmann::json RegisterFixture::registerState() const {
  const std::string text = testfiles::readFile(platform::utf8ToUtf16(statePath));
  return nlohmann::json::parse(text, nullptr, false);
}
