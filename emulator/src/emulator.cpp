// The register's life: configuration, the frame around every call (faults,
// journal, tape file, state file) and the control side.
#include "emulator.h"

#include "answers.h"
#include "fiscal_documents.h"
#include "platform.h"
#include "state_file.h"

namespace zemu {

using nlohmann::json;

// Initialisation of a local static is thread-safe, so two threads arriving first get the same
// object even though neither holds mutex() yet.
Emulator& Emulator::instance() {
  // Never destroyed: a host may call in while the process exits.
  static Emulator* emulator = new Emulator();
  return *emulator;
}

// Loads the configuration on first use. run() and the control functions call it before touching
// state; reset() sets started_ itself, so a configuration given there is not replaced by this one
// later.
void Emulator::start() {
  if (started_) return;
  started_ = true;
  std::string error;
  Config config = first_use_config(error);
  apply(config);
  // Has to follow apply(), which clears the journal and would wipe this entry.
  if (!error.empty()) {
    JournalEntry entry;
    entry.export_name = "zelvar3emu_config";
    entry.result = -1;
    entry.note = error + "; the defaults apply";
    journal_.add(entry);
  }
}

void Emulator::apply(const Config& config) {
  config_ = config;
  reg_ = fresh_register(config);
  connections_.clear();
  offline_ = false;
  tasks_ = TaskTable();
  tape_ = Tape();
  tape_.set_width(config.line_length);
  journal_.clear();
  faults_.clear();
  last_task_undo_.reset();
  pending_undo_.reset();
  if (config.state_file.empty()) return;
  std::unique_ptr<FileLock> shared;
  if (config.shared) shared = std::make_unique<FileLock>(config.state_file + ".lock");
  std::string text;
  if (!load_state(config.state_file, reg_)) {
    reg_ = fresh_register(config);
    // Keep a file that exists but does not read, rather than overwrite it.
    if (read_file(config.state_file, text)) rename_file(config.state_file, config.state_file + ".bad");
  }
  reg_.flags = config.drive_flags;
  // Connections are a process's own unless the register is shared.
  if (!config.shared) reg_.links = Links();
  save_state(config.state_file, reg_, config.shared);
}

std::unique_ptr<FileLock> Emulator::share() {
  if (!config_.shared || config_.state_file.empty()) return nullptr;
  auto lock = std::make_unique<FileLock>(config_.state_file + ".lock");
  Register shared;
  if (load_state(config_.state_file, shared)) {
    shared.flags = config_.drive_flags;
    reg_ = shared;
  }
  return lock;
}

void Emulator::change_register(const std::function<void()>& change) {
  const std::unique_ptr<FileLock> shared = share();
  change();
  if (!config_.state_file.empty()) save_state(config_.state_file, reg_, config_.shared);
}

namespace {

// A patched answer that reports success: its response is absent, null or 0.
bool reports_success(const std::string& answer) {
  // Parsing without exceptions turns bad text into a discarded value, which is not an object. So
  // {} and {"response":0} count as success, while {"response":4}, {"response":"0"} and plain text
  // do not.
  json j = json::parse(answer, nullptr, false);
  if (!j.is_object()) return false;
  auto status = j.find("response");
  return status == j.end() || status->is_null() || (status->is_number() && *status == 0);
}

}  // namespace

Emulator::CallResult Emulator::run(JournalEntry& entry, const std::function<CallResult()>& body) {
  start();
  const std::unique_ptr<FileLock> shared = share();
  const Links links_before = reg_.links;
  size_t tape_before = tape_.size();
  std::optional<Fault> fault = faults_.take(entry.export_name);
  if (fault && fault->kind == Fault::Kind::restart) {
    // The call then meets the register as it is after a restart.
    drop_connections();
    note_event("zelvar3emu_restart", "injected restart before this call");
    fault.reset();
  }
  CallResult out;
  if (fault && fault->kind == Fault::Kind::thrown) {
    entry.note = "injected exception";
    journal_.add(entry);
    throw InjectedException(fault->text);
  }
  if (fault && fault->kind == Fault::Kind::result) {
    out.result = fault->result;  // the call does not happen
    out.note = "injected result";
  } else if (fault && fault->kind == Fault::Kind::text) {
    out.answer = fault->text;  // nor here: result 0 with this answer
    out.note = "injected answer text";
  } else if (fault) {
    Snapshot before{reg_, connections_, tasks_, tape_};
    const bool opening = entry.export_name == "zelvar3_open";
    const bool polling = entry.export_name == "zelvar3_fremu_query";
    out = body();
    if (opening ? out.result > 0 : out.result == 0) {
      const bool succeeded = reports_success(out.answer);
      json answer = json::parse(out.answer, nullptr, false);
      answer.merge_patch(fault->patch);
      out.answer = answer.dump();
      out.note += (out.note.empty() ? "" : "; ") + std::string("answer patched by an injected fault");
      const bool fails = !reports_success(out.answer);
      if (polling) {
        // A poll changes nothing itself; a refusal in a task's successful
        // final answer is the register's refusal of the task.
        if (succeeded && fails) undo_task(entry.handle, out.task.value_or(0), out.answer, out);
      } else if (!opening && fails) {
        // The caller learns of a failure: the call has no effect. A
        // connection that was opened stays open all the same.
        reg_ = before.reg;
        connections_ = before.connections;
        tasks_ = before.tasks;
        tape_ = before.tape;
        out.task.reset();
        out.changed = false;
      }
    }
  } else {
    out = body();
  }
  if (out.changed) last_task_undo_ = std::move(pending_undo_);
  pending_undo_.reset();
  if (!config_.tape_file.empty() && tape_.size() > tape_before)
    append_file(config_.tape_file, tape_.contents().substr(tape_before));
  const bool relinked = config_.shared && (reg_.links.next_handle != links_before.next_handle ||
                                           reg_.links.restarts != links_before.restarts);
  if ((out.changed || relinked) && !config_.state_file.empty() && !save_state(config_.state_file, reg_, config_.shared))
    out.note += (out.note.empty() ? "" : "; ") + std::string("the state file was not saved");
  entry.answer = out.answer;
  entry.result = out.result;
  entry.task = out.task;
  entry.note = out.note;
  journal_.add(entry);
  return out;
}

void Emulator::undo_task(int handle, int task, const std::string& final_answer, CallResult& out) {
  // Only the latest change can be taken back. If task 3 is followed by a task 4 that also changes
  // the register, a refusal patched into the poll of task 3 leaves both in place.
  if (!last_task_undo_ || last_task_undo_->handle != handle || last_task_undo_->task != task) {
    out.note += "; the task's work stays: the register has changed since";
    return;
  }
  const RegisterClock clock = reg_.clock;  // time moves on all the same
  reg_ = last_task_undo_->reg;
  reg_.clock = clock;
  tape_.rewind(last_task_undo_->tape);
  last_task_undo_.reset();
  tasks_.set_final(handle, task, final_answer);
  out.note += "; the task's work is undone";
  // Makes run() save the register as restored, since the state file was written with the task's
  // work in it.
  out.changed = true;
}

std::string& Emulator::answer_of_this_thread() {
  constexpr size_t kThreadsKept = 64;
  // Creates the thread's slot on its first call. The reference stays valid through the erase
  // below, because erasing from a std::map does not disturb other elements.
  Answer& mine = answers_[std::this_thread::get_id()];
  mine.used = ++calls_;
  // Reached with 65 slots, when the one with the lowest call number goes. This thread's slot has
  // just received the highest, so it cannot be the one erased.
  if (answers_.size() > kThreadsKept) {
    auto oldest = answers_.begin();
    for (auto it = answers_.begin(); it != answers_.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    answers_.erase(oldest);
  }
  return mine.text;
}

// The pointer stays good until the same thread's next answer overwrites the text, or until its
// slot is evicted by calls from many other threads.
const char* Emulator::hand_out(const CallResult& out, const char** response) {
  std::string& text = answer_of_this_thread();
  text = out.answer;
  if (response) *response = text.c_str();
  return text.c_str();
}

int Emulator::internal_failure(const char** response) {
  std::string& text = answer_of_this_thread();
  text = "{}";
  if (response) *response = text.c_str();
  return kInternal;
}

Emulator::Connection* Emulator::connection(int handle) {
  auto it = connections_.find(handle);
  // A restart (by any process sharing the register) ended those before it.
  if (it == connections_.end() || it->second.restarts != reg_.links.restarts) return nullptr;
  return &it->second;
}

// Null or empty text means the default configuration. Parsing fills a local Config, so a bad text
// returns -1 with the running register untouched.
int Emulator::reset(const char* config_json) {
  Config config;
  if (config_json && *config_json) {
    json j = json::parse(config_json, nullptr, false);
    std::string error;
    if (!parse_config(j, "", config, error)) return -1;
  }
  started_ = true;
  apply(config);
  return 0;
}

const char* Emulator::journal_text() {
  start();
  journal_text_ = journal_.text();
  return journal_text_.c_str();
}

void Emulator::clear_journal() {
  start();
  journal_.clear();
}

// start() must come first here: a first start after the fault was added would run apply() and
// clear it again.
int Emulator::inject(const char* fault_json) {
  start();
  return faults_.add(fault_json) ? 0 : -1;
}

void Emulator::clear_faults() {
  start();
  faults_.clear();
}

const char* Emulator::tape_text() {
  start();
  tape_text_ = tape_.contents();
  return tape_text_.c_str();
}

const char* Emulator::tape_layout() {
  start();
  nlohmann::json documents = nlohmann::json::array(), barcodes = nlohmann::json::array();
  for (const auto& d : tape_.documents()) {
    nlohmann::json j{{"at", d.at}};
    j["fd"] = d.fiscal_number ? nlohmann::json(d.fiscal_number) : nlohmann::json(nullptr);
    documents.push_back(j);
  }
  for (const auto& b : tape_.barcodes())
    barcodes.push_back({{"begin", b.begin}, {"end", b.end}, {"type", b.kind}, {"value", b.value}});
  // The replace handler puts a substitute character where a text is not valid UTF-8; by default
  // dump() would throw.
  tape_layout_text_ = nlohmann::json{{"documents", documents}, {"barcodes", barcodes}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  return tape_layout_text_.c_str();
}

void Emulator::clear_tape() {
  start();
  tape_.clear();
}

void Emulator::advance_clock(long long seconds) {
  start();
  change_register([&] { reg_.clock.advance(seconds); });
}

void Emulator::drop_connections() {
  for (const auto& c : connections_) tasks_.drop_handle(c.first);
  connections_.clear();
  ++reg_.links.restarts;
  // A patched poll can no longer undo a task of a connection that is gone.
  last_task_undo_.reset();
}

void Emulator::note_event(const char* event, const char* note) {
  JournalEntry entry;
  entry.export_name = event;
  entry.note = note;
  journal_.add(entry);
}

void Emulator::restart() {
  start();
  change_register([&] { drop_connections(); });
  note_event("zelvar3emu_restart", "every connection dropped; the register keeps its state");
}

void Emulator::set_offline(bool offline) {
  start();
  if (offline) change_register([&] { drop_connections(); });
  offline_ = offline;
  note_event("zelvar3emu_offline", offline ? "the register does not answer; every connection dropped"
                                           : "the register answers again");
}

}  // namespace zemu
