// What the library does for each device export before and after the
// register itself: handles, out-arguments, request texts, tasks and polls.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "address.h"
#include "answers.h"
#include "device_info.h"
#include "emulator.h"
#include "operations.h"
#include "requests.h"

namespace zemu {

using nlohmann::json;

namespace {


// Keeps a null pointer apart from an empty text in the journal; building a JSON string from a null
// pointer would be undefined behaviour.
json text_or_null(const char* text) { return text ? json(text) : json(nullptr); }

JournalEntry entry_of(const char* name, int handle, std::uint16_t timeout) {
  JournalEntry entry;
  entry.export_name = name;
  entry.handle = handle;
  entry.timeout = timeout;
  return entry;
}

}  // namespace

// The checks every call on a connection starts with: the handle names an open
// connection, then the out-arguments are there.
bool Emulator::refused(int handle, bool out_arguments, CallResult& r) {
  // The handle is tested first, so a call with both a bad handle and a null out-argument returns
  // kNoDevice.
  if (!connection(handle)) {
    r.result = kNoDevice;
  } else if (!out_arguments) {
    r.result = kBadArgument;
  } else {
    return false;
  }
  return true;
}

int Emulator::version(int* major, int* minor, int* patch, int* build) {
  JournalEntry entry;
  entry.export_name = "zelvar3_version";
  CallResult out = run(entry, [&] {
    int parts[4] = {0, 0, 0, config_.build};
    // sscanf leaves the parts it does not reach at their initial values. A version of "2.5" with
    // build 7 gives 2, 5, 0, 7, while a fourth number in the text takes the place of
    // config_.build.
    std::sscanf(config_.version.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    CallResult r;
    r.answer = json{{"major", parts[0]}, {"minor", parts[1]}, {"patch", parts[2]}, {"build", parts[3]}}.dump();
    return r;
  });
  if (out.result != 0) return out.result;
  // The numbers are read back from the answer rather than from the body, so that an injected patch
  // or answer text reaches the out-arguments too. A number that is missing or no integer leaves
  // the caller's variable as it was.
  json numbers = json::parse(out.answer, nullptr, false);
  const std::pair<const char*, int*> kOut[] = {{"major", major}, {"minor", minor}, {"patch", patch}, {"build", build}};
  for (const auto& o : kOut)
    if (o.second && numbers.is_object() && numbers.contains(o.first) && numbers[o.first].is_number_integer())
      *o.second = numbers[o.first].get<int>();
  return 0;
}

int Emulator::open(const char* connection_text, std::uint16_t timeout, const char** response) {
  JournalEntry entry;
  entry.export_name = "zelvar3_open";
  entry.timeout = timeout;
  entry.request = text_or_null(connection_text);
  CallResult out = run(entry, [&] {
    CallResult r;
    std::string address = connection_text ? address_of(connection_text) : "";
    if (!response) {
      r.result = kBadArgument;
      r.note = "no out-argument for the answer";
    } else if (address.empty()) {
      r.result = kBadArgument;
      r.note = "the connection text is no IPv4 address";
    } else if (offline_ || (!config_.address.empty() && address != config_.address)) {
      // A library waits for an answer until its time-out before it gives up.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int>(config_.connect_ms, timeout)));
      r.result = 0;
      r.note = "no register answers at " + address;
    } else {
      r.result = static_cast<int>(reg_.links.next_handle++);
      connections_[r.result] = Connection{false, reg_.links.restarts};
      Outcome o = done({{"serial", config_.serial}, {"version", config_.version}});
      leave_out(config_.leave_out, "zelvar3_open", o.data);
      r.answer = envelope(o);
    }
    return r;
  });
  hand_out(out, response);
  return out.result;
}

int Emulator::close(int handle) {
  JournalEntry entry;
  entry.export_name = "zelvar3_close";
  entry.handle = handle;
  CallResult out = run(entry, [&] {
    CallResult r;
    r.answer = "";
    if (!connection(handle)) {
      r.result = kNoDevice;
      return r;
    }
    // The connection's tasks go with it, so nothing is kept for a handle that can no longer be
    // polled.
    connections_.erase(handle);
    tasks_.drop_handle(handle);
    return r;
  });
  return out.result;
}

int Emulator::plain(const char* name, int handle, std::uint16_t timeout, const char** response) {
  JournalEntry entry = entry_of(name, handle, timeout);
  CallResult out = run(entry, [&] {
    CallResult r;
    if (refused(handle, response != nullptr, r)) return r;
    Connection* c = connection(handle);
    std::string export_name = name;
    Outcome o;
    if (export_name == "zelvar3_get_info") {
      o = done(info_data(config_));
    } else if (export_name == "zelvar3_get_state") {
      o = done(state_data(reg_));
    } else if (export_name == "zelvar3_get_fdstate") {
      o = done(fdstate_data(reg_));
    } else if (export_name == "zelvar3_fremu_enter") {
      o = c->entered ? failed(kAlreadyInMode, "the connection is in fiscal mode already") : done();
      c->entered = true;
    } else {
      o = c->entered ? done() : failed(kAlreadyInMode, "the connection is not in fiscal mode");
      c->entered = false;
    }
    leave_out(config_.leave_out, export_name, o.data);
    r.answer = envelope(o);
    r.note = o.note;
    return r;
  });
  hand_out(out, response);
  return out.result;
}

int Emulator::fd_tag(int handle, std::uint16_t timeout, int tag, const char** response) {
  JournalEntry entry = entry_of("zelvar3_get_fdtag", handle, timeout);
  entry.request = std::to_string(tag);
  CallResult out = run(entry, [&] {
    CallResult r;
    if (refused(handle, response != nullptr, r)) return r;
    // The qualifier is needed because the member of the same name hides the free function.
    Outcome o = zemu::fd_tag(reg_, config_, tag);
    r.answer = envelope(o);
    r.note = o.note;
    return r;
  });
  hand_out(out, response);
  return out.result;
}

int Emulator::query(int handle, std::uint16_t timeout, int task, const char** response) {
  JournalEntry entry = entry_of("zelvar3_fremu_query", handle, timeout);
  CallResult out = run(entry, [&] {
    CallResult r;
    // Set before the checks, so the journal shows the number polled even when refused, and run()
    // can pass it to undo_task.
    r.task = task;
    if (refused(handle, response != nullptr, r)) return r;
    // All three outcomes return 0 from the library; what became of the task is told in the answer.
    // A finished task's answer is the one poll() put in r.answer.
    switch (tasks_.poll(handle, task, r.answer)) {
      case TaskTable::Poll::unknown:
        r.note = "no such task on this connection";
        r.answer = envelope(failed(kBadParameters, r.note));
        break;
      case TaskTable::Poll::running: {
        Outcome running = failed(kRunning, "");
        running.data = {{"task_id", task}};
        r.answer = envelope(running);
        break;
      }
      case TaskTable::Poll::finished: break;
    }
    return r;
  });
  hand_out(out, response);
  return out.result;
}

int Emulator::task(const char* name, int handle, std::uint16_t timeout, int* task, const char* request,
                   bool takes_request, const char** response) {
  if (task) *task = 0;
  JournalEntry entry = entry_of(name, handle, timeout);
  entry.request = takes_request ? text_or_null(request) : json(nullptr);
  CallResult out = run(entry, [&] {
    CallResult r;
    if (refused(handle, task && response, r)) return r;
    Connection* c = connection(handle);
    json body;
    if (takes_request) {
      body = request ? json::parse(request, nullptr, false) : json(json::value_t::discarded);
      if (body.is_discarded()) {
        r.result = kRefused;
        r.note = request ? "the request is not JSON" : "no request";
        return r;
      }
      std::string reason;
      if (!request_shape_ok(name, body, reason)) {
        r.note = reason;
        r.answer = envelope(refused_request(reason));
        return r;
      }
    }
    Outcome o;
    // Only a patched poll answer can undo a task; copying the register (with
    // its open document) before every task would make a receipt quadratic.
    std::optional<TaskUndo> undo;
    if (faults_.patch_pending("zelvar3_fremu_query")) undo = TaskUndo{handle, 0, reg_, tape_.mark()};
    if (!c->entered) {
      o = failed(kNotAllowed, "the connection has not entered fiscal mode");
    } else {
      Device device{config_, reg_, tape_, handle};
      o = find_task_operation(name)(device, body);
    }
    leave_out(config_.leave_out, name, o.data);
    int id = tasks_.submit(handle, envelope(o), config_.task_polls, config_.task_ms);
    if (o.response == kDone && undo) {
      undo->task = id;
      pending_undo_ = std::move(undo);
    }
    r.task = id;
    r.note = o.note;
    r.changed = o.response == kDone;
    r.answer = envelope(done({{"task_id", id}}));
    return r;
  });
  if (task && out.result == 0) *task = out.task.value_or(0);
  hand_out(out, response);
  return out.result;
}

}  // namespace zemu
