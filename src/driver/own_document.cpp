/*
 * Keeps the state of a document that may be open in a small JSON file, and takes over such a file
 * once its writer is gone. The process-wide set of live sessions tells whether a writer in this
 * same process still runs; for another process the platform is asked. Folder and register have to
 * be set before a record is kept or looked for: without a folder both do nothing, and serial and
 * address decide which records match.
 */
#include "driver/own_document.h"

#include <cstdio>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/own_files.h"
#include "platform/platform.h"
#include "platform/utf.h"

namespace driver {

namespace {

using nlohmann::json;

// Numbers start at 1 and are not reused in the process, so the 0 read from a record without a
// session is never live.
struct Sessions {
  std::mutex lock;
  std::uint64_t next = 1;
  std::set<std::uint64_t> live;
};

Sessions& sessions() {
  static Sessions* all = new Sessions();  // a component may end while the process exits
  return *all;
}

bool sessionLive(std::uint64_t session) {
  Sessions& s = sessions();
  std::lock_guard<std::mutex> held(s.lock);
  return s.live.count(session) != 0;
}

// Indexed by the codes::Subject value both when writing and when reading back, so the order here
// must follow the enum.
const char* const kSubjects[] = {"receipt", "deposit", "withdrawal"};

bool readFile(const platform::WideString& path, std::string& text) {
  platform::OwnFile opened = platform::OwnFile::ok;
  std::FILE* f = platform::openOwnRecordToRead(path, opened);
  if (!f) return false;
  char buffer[1024];
  std::size_t n;
  text.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536) text.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

std::uint64_t beginSession() {
  Sessions& s = sessions();
  std::lock_guard<std::mutex> held(s.lock);
  const std::uint64_t session = s.next++;
  s.live.insert(session);
  return session;
}

// From here on, a record this session left behind counts as an orphan within the process too.
void endSession(std::uint64_t session) {
  Sessions& s = sessions();
  std::lock_guard<std::mutex> held(s.lock);
  s.live.erase(session);
}

namespace {

const char* const kRecordPrefix = "open-document-";
// Every write is this long (blanks after the JSON), so that one write in
// place leaves no tail of a longer one.
constexpr std::size_t kRecordBytes = 1024;

}  // namespace

// A document that may still be open is left to the next session to find.
DocumentRecord::~DocumentRecord() {
  file_.close();
  if (!path_.empty() && !written_) platform::removeFile(path_);
}

void DocumentRecord::setRegister(const std::string& serial, const std::string& address) {
  serial_ = serial;
  address_ = address;
}

void DocumentRecord::keep(const OwnDocument& d) {
  // A state that is not open is written only over one that was, so a session without documents
  // creates no file.
  if (folder_.empty() || (!d.mayBeOpen && !written_)) return;
  if (!file_.isOpen()) {
    // Process 4120 with session 2 gives open-document-4120-2.json.
    path_ = folder_ + platform::utf8ToUtf16(kRecordPrefix + std::to_string(platform::currentProcessId()) + "-" +
                                            std::to_string(session_) + ".json");
    if (!file_.open(path_)) {
      // With the path cleared, the destructor has nothing to remove and the next call tries to
      // open again.
      path_.clear();
      return;
    }
  }
  const int subject = static_cast<int>(d.subject);
  json j = {{"register", {{"serial", serial_}, {"address", address_}}},
            {"process", platform::currentProcessId()},
            {"session", session_},
            {"open", d.mayBeOpen},
            {"subject", subject < 3 ? kSubjects[subject] : "receipt"},
            {"close_sent", d.closeSent},
            {"close_reached", d.closeReached},
            {"amount", d.amount},
            {"baseline", d.baseline ? json(*d.baseline) : json(nullptr)}};
  std::string text = j.dump();
  if (text.size() >= kRecordBytes) return;
  // A text of 300 bytes gets 723 blanks and the newline, 1024 in all; JSON parsing ignores both.
  text.resize(kRecordBytes - 1, ' ');
  text += '\n';
  file_.rewrite(text);
  written_ = d.mayBeOpen;
}

std::optional<OwnDocument> DocumentRecord::orphan() {
  if (folder_.empty()) return std::nullopt;
  for (const platform::WideString& name : platform::filesStartingWith(folder_, platform::utf8ToUtf16(kRecordPrefix))) {
    const platform::WideString path = folder_ + name;
    if (path == path_) continue;
    std::string text;
    if (!readFile(path, text)) continue;
    // Without exceptions, broken text gives a value that is no object, so the file is passed over
    // and stays.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("register") || !j["register"].is_object()) continue;
    try {
      const std::uint32_t process = j.value("process", 0u);
      const std::uint64_t session = j.value("session", std::uint64_t{0});
      const bool gone = process == platform::currentProcessId() ? !sessionLive(session)
                                                                : !platform::processRunning(process);
      if (!gone) continue;
      // A writer gone with no document open leaves nothing to take over.
      if (!j.value("open", false)) {
        platform::removeFile(path);
        continue;
      }
      // Another register's record stays in place for a session on that register.
      if (j["register"].value("serial", "") != serial_ || j["register"].value("address", "") != address_)
        continue;
      OwnDocument d;
      d.mayBeOpen = true;
      d.closeSent = j.value("close_sent", false);
      d.closeReached = j.value("close_reached", true);
      d.amount = j.value("amount", std::int64_t{0});
      const std::string subject = j.value("subject", "receipt");
      for (int i = 0; i < 3; ++i)
        if (subject == kSubjects[i]) d.subject = static_cast<codes::Subject>(i);
      if (j.contains("baseline") && j["baseline"].is_number_unsigned())
        d.baseline = j["baseline"].get<std::uint32_t>();
      // Removed before it is returned, so the caller now holds the only copy and has to keep it in
      // its own record.
      platform::removeFile(path);
      return d;
    } catch (const json::exception&) {
      continue;
    }
  }
  return std::nullopt;
}

}  // namespace driver
