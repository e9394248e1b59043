/*
 * Binds the emulator's exports by name and drives them with no driver between: it opens a handle
 * in fiscal mode, starts tasks on it and polls each one to its end, singly or as a list. load has
 * to succeed first, since everything else goes through the module and the pointers it fills. The
 * emulator's journal joins the two ways of use: calls that reached it from elsewhere are read back
 * as a list, which replay can then issue again on a handle of its own.
 */
#include "emulator_direct.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "host_kit/library.h"

namespace bench {

namespace {
constexpr std::uint16_t kTimeout = 5000;

// A poll answer that says the task still runs.
bool stillRunning(const char* text) {
  // Both marks must be present, and they are sought in the raw text, so the match relies on
  // answers written with no space after the colon. Null text counts as not running, which ends a
  // poll.
  return text && std::strstr(text, "\"response\":3") && std::strstr(text, "\"extended\":103");
}
bool succeeded(const char* text) {
  return text && std::strstr(text, "\"response\":0") && std::strstr(text, "\"extended\":0");
}
}  // namespace

void* EmulatorDirect::symbol(const char* name) { return host_kit::findExport(module, name); }

bool EmulatorDirect::load(const std::string& path, std::string& error) {
  module = host_kit::loadLibrary(path);
  if (!module) {
    error = "cannot load " + path + ": " + host_kit::loadError();
    return false;
  }
  control.bind(module);
  open_ = reinterpret_cast<int (*)(const char*, std::uint16_t, const char**)>(symbol("zelvar3_open"));
  close_ = reinterpret_cast<int (*)(int)>(symbol("zelvar3_close"));
  enter_ = reinterpret_cast<int (*)(int, std::uint16_t, const char**)>(symbol("zelvar3_fremu_enter"));
  query_ = reinterpret_cast<int (*)(int, std::uint16_t, int, const char**)>(
      symbol("zelvar3_fremu_query"));
  // A library that lacks even one of these is refused here, so the methods below call the pointers
  // without testing them.
  if (!control.bound() || !open_ || !close_ || !enter_ || !query_) {
    error = path + " is not the emulator";
    return false;
  }
  return true;
}

int EmulatorDirect::reset(const std::string& configJson) { return control.reset(configJson.c_str()); }
std::string EmulatorDirect::journal() { return control.journal(); }
void EmulatorDirect::clearJournal() { control.clearJournal(); }
void EmulatorDirect::clearTape() { control.clearTape(); }

int EmulatorDirect::openEntered(const char* address) {
  const char* text = nullptr;
  const int handle = open_(address, kTimeout, &text);
  // Valid handles are positive, which leaves 0 free to report that either step failed.
  if (handle <= 0) return 0;
  if (enter_(handle, kTimeout, &text) != 0) return 0;
  return handle;
}

void EmulatorDirect::close(int handle) { close_(handle); }

EmulatorDirect::Resolved EmulatorDirect::resolve(const std::string& exportName) {
  Resolved r;
  void* fn = symbol(exportName.c_str());
  // One address is kept under both signatures; the call's hasRequest decides which of them may be
  // used.
  r.withRequest = reinterpret_cast<TaskRequestFn>(fn);
  r.without = reinterpret_cast<TaskFn>(fn);
  return r;
}

// A start that fails returns the library's own code. The negative codes tell the other endings
// apart: -100 no such export, -101 started with an unsuccessful answer, -102 a query failed, -103
// the task ended without success.
int EmulatorDirect::runTask(int handle, const DeviceCall& call) {
  const Resolved fn = resolve(call.exportName);
  if (!fn.without) return -100;
  int task = 0;
  const char* text = nullptr;
  const int started = call.hasRequest
                          ? fn.withRequest(handle, kTimeout, &task, call.request.c_str(), &text)
                          : fn.without(handle, kTimeout, &task, &text);
  if (started != 0 || !succeeded(text)) return started != 0 ? started : -101;
  for (;;) {
    if (query_(handle, kTimeout, task, &text) != 0) return -102;
    if (!stillRunning(text)) return succeeded(text) ? 0 : -103;
  }
}

int EmulatorDirect::replay(int handle, const std::vector<DeviceCall>& calls) {
  // The exports are looked up once, as a caller that binds them would.
  struct Bound {
    Resolved fn;
    const DeviceCall* call;
  };
  std::vector<Bound> bound;
  bound.reserve(calls.size());
  for (const DeviceCall& c : calls) bound.push_back({resolve(c.exportName), &c});
  int failed = 0;
  for (const Bound& b : bound) {
    int task = 0;
    const char* text = nullptr;
    const int started =
        b.call->hasRequest
            ? b.fn.withRequest(handle, kTimeout, &task, b.call->request.c_str(), &text)
            : b.fn.without(handle, kTimeout, &task, &text);
    // With no task started there is nothing to poll; the call is counted and the rest of the list
    // still runs.
    if (started != 0) {
      ++failed;
      continue;
    }
    do {
      if (query_(handle, kTimeout, task, &text) != 0) break;
    } while (stillRunning(text));
    if (!succeeded(text)) ++failed;
  }
  return failed;
}

std::vector<DeviceCall> EmulatorDirect::recordedTasks(std::vector<std::string>& others) {
  std::vector<DeviceCall> calls;
  // Exceptions are off: a malformed journal parses to a value that is no array, and the list comes
  // back empty.
  const auto entries = nlohmann::json::parse(control.journal(), nullptr, false);
  if (!entries.is_array()) return calls;
  static const char* const kNotTasks[] = {"zelvar3_open", "zelvar3_close", "zelvar3_fremu_enter",
                                          "zelvar3_fremu_exit", "zelvar3_get_info",
                                          "zelvar3_get_state", "zelvar3_get_fdstate",
                                          "zelvar3_get_fdtag", "zelvar3_version"};
  for (const auto& e : entries) {
    const std::string name = e.value("export", "");
    // Queries are left out of both lists because replay does its own polling.
    if (name == "zelvar3_fremu_query") continue;
    // A prefix test, narrowed by the table: zelvar3_fremu_add_item stays a task, zelvar3_get_info
    // goes to the others.
    bool task = name.rfind("zelvar3_", 0) == 0;
    for (const char* other : kNotTasks) task = task && name != other;
    if (!task) {
      others.push_back(name);
      continue;
    }
    DeviceCall c;
    c.exportName = name;
    const auto request = e.find("request");
    // A request that is absent or null leaves hasRequest false, which later selects the signature
    // without one.
    if (request != e.end() && request->is_string()) {
      c.hasRequest = true;
      c.request = request->get<std::string>();
    }
    calls.push_back(std::move(c));
  }
  return calls;
}

}  // namespace bench
