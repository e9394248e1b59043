/*
 * Runs component methods against an emulated register and gives back the host's answer, the
 * out-arguments and the saved register state. SetUp has to come first, since it writes the library
 * configuration and sets statePath; freshRegister then prepares a register and a component, and
 * call turns an Arg list into host values. One trace object serves the whole program: SetUp opens
 * its file, freshRegister ends a case in it, and TearDown ends the last case and closes it.
 */
#include "register_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "codes/result_codes.h"
#include "zlog/log.h"

namespace {

// With ZELVAR_TRACE_DIR set, each test writes <dir>/<suite>.<test>.trace:
// per case (from one fresh register to the next) the calls the register
// received and the records the log gained, for scripts/behaviour-trace.
class CaseTrace {
 public:
  void begin(const std::string& logFile) {
    if (!EmulatorControl::tracing()) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::u8path(std::getenv("ZELVAR_TRACE_DIR"));
    std::filesystem::create_directories(dir);
    out.open(dir / (std::string(test->test_suite_name()) + "." + test->name() + ".trace"), std::ios::binary);
    log = std::filesystem::u8path(logFile);
    EmulatorControl::instance().takeTrace();  // what earlier tests left
    logAt = logSize();
    cases = 0;
  }
  // Ends the case so far: its calls, then its log records.
  void cut() {
    if (!out.is_open()) return;
    // The first freshRegister cuts too: a test that calls it twice gets case 1 for what came
    // before the first, then cases 2 and 3.
    out << "=== case " << ++cases << "\n";
    for (const auto& entry : EmulatorControl::instance().takeTrace()) {
      const auto request = entry.find("request");
      out << "call " << entry.value("export", "") << " "
          << (request != entry.end() ? request->dump() : std::string("null")) << "\n";
    }
    // Flushed before the size is taken, or records still buffered would slip into the next case.
    zlog::flush();
    const std::uintmax_t size = logSize();
    if (size < logAt) {  // the file rolled over: its start is the first numbered one's end
      std::filesystem::path rolled = log;
      rolled.replace_extension(".1" + log.extension().u8string());
      // With logAt 900 and a new size of 200, the rolled file gives its bytes from 900 on and the
      // current one its bytes from 0.
      copyLog(rolled, logAt);
      logAt = 0;
    }
    copyLog(log, logAt);
    logAt = size;
  }
  void end() {
    cut();
    out.close();
  }

 private:
  void copyLog(const std::filesystem::path& file, std::uintmax_t from) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string line;
    while (std::getline(in, line)) out << "log " << line << "\n";
  }
  std::uintmax_t logSize() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log, error);
    // A log not created yet counts as 0 bytes, so it is later copied from its start.
    return error ? 0 : size;
  }
  std::ofstream out;
  std::filesystem::path log;
  std::uintmax_t logAt = 0;
  int cases = 0;
};

CaseTrace trace;

// The file the process logs to: the test program's own where it sets one up
// first, else the component's default one in the program-data folder.
std::string processLogFile(const platform::WideString& root) {
#ifdef DEVICE_TEST_LOG
  (void)root;
  return (std::filesystem::current_path() / DEVICE_TEST_LOG).u8string();
#else
  const platform::WideString folder = testfiles::join(root, "Zelvar Engineering");
  return platform::utf16ToUtf8(testfiles::join(testfiles::join(folder, "AddInZelvar"), "AddInZelvar.log"));
#endif
}

}  // namespace

void RegisterFixture::SetUp() {
  ASSERT_TRUE(emulator().available()) << "ZELVAR3_EMULATOR names no emulator library";
  const platform::WideString root = testProgramData();
  writeEmulatorLibraryConfig(root);
  statePath = platform::utf16ToUtf8(testfiles::join(root, "register-state.json"));
  ASSERT_TRUE(direct.load());
  trace.begin(processLogFile(root));
}

void RegisterFixture::TearDown() {
  // The component goes first, so that whatever its destruction calls or logs still lands in the
  // last case.
  component.reset();
  trace.end();
}

void RegisterFixture::freshRegister(bool fiscal, bool shiftOpen, bool open, const nlohmann::json& over) {
  component.reset();
  trace.cut();
  std::filesystem::remove(std::filesystem::u8path(statePath));
  resetEmulator({{"serial", kTillSerial}, {"time", 1766397600}, {"fiscal", fiscal}, {"state_file", statePath}},
                over);
  // The shift is opened on a separate connection, closed again before the component is bound. The
  // journal is cleared at the end, so its entry 0 is the test's own first call.
  if (shiftOpen) {
    ASSERT_EQ(codes::kOk, direct.connect("127.0.0.30"));
    ASSERT_EQ(codes::kOk, direct.library.callTask(direct.handle, device::kFremuOpenShift, R"({"user_name":"Смена"})").code);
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
  // Junk under the empty tag shows up code that reads the value without checking the tag; zeros
  // could hide it.
  std::memset(&v, 0xA5, sizeof v);
  v.vt = VTYPE_EMPTY;
  return v;
}

bool RegisterFixture::call(addin::MethodId method, const std::vector<Arg>& args,
                           std::vector<tVariant>* outs) {
  std::vector<platform::WideString> storage;
  // An argument adds at most one string, so with this reserve the strings do not move while params
  // may point into them.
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
    // Each argument pushed exactly one value, so the indexes match: for {deviceId, text, out} the
    // value at 2 becomes the first in outs.
    for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i].kind == Arg::Out) outs->push_back(params[i]);
  }
  // A result left empty or of another type counts as false, even when CallAsFunc returned true.
  return called && result.vt == VTYPE_BOOL && result.bVal;
}

nlohmann::json RegisterFixture::registerState() const {
  const std::string text = testfiles::readFile(platform::utf8ToUtf16(statePath));
  // With exceptions off, text that is not JSON gives a discarded value instead of a throw.
  return nlohmann::json::parse(text, nullptr, false);
}
